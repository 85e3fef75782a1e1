/*
 * Checks the static Physics queries and the sweeps and overlaps of PhysicsWorld against scenes
 * whose distances can be worked out by hand. Target places one of four shapes and Cast sends one
 * of four probes at it, so the same expectations run over each pairing. Later tests resize, move
 * and disable colliders between queries. The last one runs each query twice, toggling a flag on
 * the shared world, and compares both answers.
 */
#include "physics_fixture.h"

#include "engine/math/random.h"
#include "engine/physics/bullet_util.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace eng;
using twk::test::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {
 protected:
  // A target whose near face lies at z = 9 on the axis from the origin along +z.
  Object* Target(int shape, int layer = 0, bool trigger = false) {
    // With the centre at z = 10, the box reaches 2 / 2 = 1 forward, the sphere and the capsule
    // their radius of 1, and the mesh has its vertices at local z = -1, so each starts at 9.
    return Make("target", Vec3(0, 0, 10), [&](Object& o) {
      o.setLayer(layer);
      Collider* c = nullptr;
      switch (shape) {
        case 0: c = o.AddComponent<BoxCollider>(); static_cast<BoxCollider*>(c)->size = Vec3(2); break;
        case 1: c = o.AddComponent<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = 1; break;
        case 2: {
          auto* cap = o.AddComponent<CapsuleCollider>();
          cap->radius = 1;
          cap->height = 4;
          c = cap;
          break;
        }
        case 3: {
          auto* m = o.AddComponent<MeshCollider>();
          m->vertices = {{-3, -3, -1}, {3, -3, -1}, {3, 3, -1}, {-3, 3, -1}};
          // The winding makes both triangles face -z, towards the origin; the other order would
          // show the ray their backs, which it passes through.
          m->triangles = {0, 2, 1, 0, 3, 2};
          c = m;
          break;
        }
      }
      c->isTrigger = trigger;
    });
  }
  // Cast kind k (0 ray, 1 sphere, 2 capsule, 3 box) from the origin along `dir`.
  bool Cast(int k, RaycastHit& hit, const Vec3& from = Vec3(0), const Vec3& dir = Vec3(0, 0, 1),
            int mask = kDefaultRaycastLayers, QueryTriggers t = QueryTriggers::Hit, IgnoreSet ignore = {}) {
    switch (k) {
      case 0: return Physics::Raycast(from, dir, hit, 50, mask, t, ignore);
      case 1: return Physics::SphereCast(from, 0.5f, dir, hit, 50, mask, t, ignore);
      // The end points are sphere centres, 0.5 either side of from, so the capsule is 2 tall but
      // still reaches 0.5 along z, like the sphere and the box.
      case 2: return Physics::CapsuleCast(from - Vec3(0, 0.5f, 0), from + Vec3(0, 0.5f, 0), 0.5f, dir, hit, 50, mask, t,
                                          ignore);
      default: return Physics::BoxCast(from, Vec3(0.5f), dir, hit, kQuatIdentity, 50, mask, t, ignore);
    }
  }
};

TEST_F(QueryTest, EachCastHitsEachShapeAtItsNearFace) {
  const char* shapes[] = {"box", "sphere", "capsule", "mesh"};
  const char* casts[] = {"ray", "sphere", "capsule", "box"};
  for (int s = 0; s < 4; ++s) {
    Object* t = Target(s);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(std::string(casts[k]) + " against " + shapes[s]);
      RaycastHit hit;
      ASSERT_TRUE(Cast(k, hit));
      EXPECT_EQ(hit.collider, t->GetComponent<Collider>());
      // A ray runs to the face at 9, while the swept shapes stop with their centre 0.5 short of
      // it. The distance is that of the centre, so it is 8.5, yet the contact point stays at 9.
      const float expected = k == 0 ? 9.0f : 8.5f;
      EXPECT_NEAR(hit.distance, expected, 0.06f);
      EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
      EXPECT_NEAR(hit.point.z, 9.0f, 0.06f);
      // Aimed away: nothing.
      EXPECT_FALSE(Cast(k, hit, Vec3(0), Vec3(0, 0, -1)));
      // A zero direction reports nothing.
      EXPECT_FALSE(Cast(k, hit, Vec3(0), Vec3(0)));
    }
    rt->DestroyImmediate(t);
  }
}

TEST_F(QueryTest, MasksTriggersAndIgnoreSets) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Object* t = Target(0, 8);
    RaycastHit hit;
    EXPECT_FALSE(Cast(k, hit, Vec3(0), Vec3(0, 0, 1), ~(1 << 8)));
    EXPECT_TRUE(Cast(k, hit, Vec3(0), Vec3(0, 0, 1), 1 << 8));
    Collider* own = t->GetComponent<Collider>();
    Collider* list[] = {own};
    // All layers and triggers are let through here, which leaves the ignore set as the only reason
    // for the miss.
    EXPECT_FALSE(Cast(k, hit, Vec3(0), Vec3(0, 0, 1), kAllLayers, QueryTriggers::Hit, list));
    rt->DestroyImmediate(t);

    Object* trig = Target(0, 0, true);
    EXPECT_TRUE(Cast(k, hit, Vec3(0), Vec3(0, 0, 1), kAllLayers, QueryTriggers::Hit));
    EXPECT_FALSE(Cast(k, hit, Vec3(0), Vec3(0, 0, 1), kAllLayers, QueryTriggers::Ignore));
    rt->DestroyImmediate(trig);
  }
  // "Ignore Raycast" is left out of the default mask.
  Target(1, 2);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50, kAllLayers));
}

TEST_F(QueryTest, CastsSkipWhatTheyStartInside) {
  // This box spans -2 to 2 on each axis, so every probe, even the capsule reaching 1 up and down,
  // begins wholly within it.
  Object* inside = Box("inside", Vec3(0), Vec3(4));
  Object* behind = Box("behind", Vec3(0, 0, 10), Vec3(2));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    RaycastHit hit;
    ASSERT_TRUE(Cast(k, hit));
    EXPECT_EQ(&hit.collider->object(), behind);
  }
  // Starting inside a closed mesh: its back faces are not hit.
  Make("shell", Vec3(0), [](Object& o) {
    auto* m = o.AddComponent<MeshCollider>();
    m->SetMesh({{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {0, 1, 2, 0, 2, 3});  // faces +z
  });
  // With the box gone, only the quad at z = 1 stands before the far box. It faces the way the ray
  // travels, so the ray meets its back and goes on to z = 9.
  rt->DestroyImmediate(inside);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_EQ(&hit.collider->object(), behind);
}

TEST_F(QueryTest, RaycastAllLineCastAndOverlaps) {
  // a covers z = 4.5 to 5.5 and b, a trigger, 9.5 to 10.5. The side box at x = 5 is off the axis
  // and must not turn up in the results below.
  Object* a = Box("a", Vec3(0, 0, 5), Vec3(1));
  Object* b = Box("b", Vec3(0, 0, 10), Vec3(1), true);
  Box("side", Vec3(5, 0, 5), Vec3(1));
  auto all = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 50);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0].collider->object(), a);
  EXPECT_EQ(&all[1].collider->object(), b);
  EXPECT_EQ(Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 50, kAllLayers, QueryTriggers::Ignore).size(), 1u);

  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast(Vec3(0), Vec3(0, 0, 6), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Linecast(Vec3(0), Vec3(0, 0, 4), hit));

  EXPECT_THAT(Physics::OverlapSphere(Vec3(0, 0, 5), 1.0f), ::testing::ElementsAre(a->GetComponent<Collider>()));
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 7.5f), 1.0f).size(), 0u);
  // These are half extents, not sizes: 7.5 - 2.1 = 5.4 and 7.5 + 2.1 = 9.6, so each box is entered
  // by 0.1.
  EXPECT_EQ(Physics::OverlapBox(Vec3(0, 0, 7.5f), Vec3(0.5f, 0.5f, 2.1f)).size(), 2u);
  EXPECT_EQ(Physics::OverlapBox(Vec3(0, 0, 7.5f), Vec3(0.5f, 0.5f, 2.1f), kQuatIdentity, kAllLayers,
                                QueryTriggers::Ignore).size(), 1u);
  // Turned 90 degrees, the long box no longer reaches either.
  EXPECT_EQ(Physics::OverlapBox(Vec3(0, 0, 7.5f), Vec3(0.5f, 0.5f, 2.1f), Euler(0, 90, 0)).size(), 0u);
  EXPECT_EQ(Physics::OverlapCapsule(Vec3(0, 0, 4), Vec3(0, 0, 11), 0.2f).size(), 2u);
  EXPECT_EQ(Physics::OverlapCapsule(Vec3(0, 0, 4), Vec3(0, 0, 11), 0.2f, ~(1 << 0)).size(), 0u);
}

TEST_F(QueryTest, ColliderChangesApplyToQueries) {
  Object* t = Box("t", Vec3(0, 0, 10), Vec3(2));
  auto* box = t->GetComponent<BoxCollider>();
  RaycastHit hit;
  box->size = Vec3(4);
  // The step lets the new size reach the world before the ray is cast. With size 4 the near face
  // is at 10 - 2 = 8.
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(box->bounds().Min().z, 8.0f, 0.05f);
  box->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  box->setEnabled(true);
  t->transform().setPosition(Vec3(0, 0, 20));
  // Pushes the moved transform into the world without a step. The size is still 4, so the face is
  // at 20 - 2 = 18.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
}


// The boxes skipped before the narrow phase are only ever ones that could give no hit that counts:
// sweeps and overlaps of capsules and spheres give bit-identical results with the skip on and off,
// over random boxes (some turned) and over capsules resting a hair above a box, or touching it,
// and moving along it, down into it or away.
TEST_F(QueryTest, SkippingUnreachableBoxesChangesNoSweepOrOverlap) {
  Random::Seed(11);
  for (int i = 0; i < 14; ++i) {
    Object* b = Box("b" + std::to_string(i), Vec3(Random::Range(-6.0f, 6.0f), Random::Range(-2.0f, 2.0f),
                                                  Random::Range(-6.0f, 6.0f)),
                    Vec3(Random::Range(0.3f, 4.0f), Random::Range(0.2f, 2.0f), Random::Range(0.3f, 4.0f)));
    if (i % 3 == 0) b->transform().setRotation(Euler(Random::Range(-30.0f, 30.0f), Random::Range(0.0f, 90.0f), 0));
  }
  Object* floor = Box("floor", Vec3(0, -4, 0), Vec3(30, 1, 30));
  floor->transform().setRotation(Euler(0, 0, 15));
  // The rotations above were set after the boxes became active, so they are synced before the
  // world is queried directly.
  Physics::SyncTransforms();
  // Bullet's second argument is the distance between the cap centres, so this capsule is 0.5 + 0.5
  // = 1 from centre to tip.
  const btCapsuleShape capsule(0.5f, 1.0f);
  const btSphereShape sphere(0.4f);
  const PhysicsWorld::Filter all = [](Collider&) { return true; };
  struct Query {
    const btConvexShape* shape;
    Vec3 from, dir;
    float dist;
    Quat rot = kQuatIdentity;
  };
  std::vector<Query> queries;
  for (int i = 0; i < 300; ++i) {
    queries.push_back({i % 2 ? static_cast<const btConvexShape*>(&capsule) : &sphere,
                       Vec3(Random::Range(-8.0f, 8.0f), Random::Range(-3.0f, 4.0f), Random::Range(-8.0f, 8.0f)),
                       Random::InsideUnitSphere(), Random::Range(0.01f, 6.0f), Euler(0, 0, static_cast<float>(i) * 7.0f)});
  }
  // Resting on the turned floor's top face at a few gaps, moving along it, into it and away.
  const Vec3 up = Euler(0, 0, 15) * Vec3(0, 1, 0), along = Euler(0, 0, 15) * Vec3(1, 0, 0);
  // The capsule is tilted with the floor, so its centre sits at half the floor's thickness plus
  // its own half height plus the gap: 0.5 + 1.0 + 0.002 = 1.502 for a gap of 0.002. Nine gaps
  // times five directions add 45 queries to the 300 random ones.
  for (float gap : {0.0f, 0.0005f, 0.001f, 0.0015f, 0.002f, 0.003f, 0.005f, 0.01f, 0.02f})
    for (const Vec3& d : {along, glm::normalize(along - up * 0.01f), glm::normalize(along + up * 0.01f), -up, up})
      queries.push_back({&capsule, Vec3(0, -4, 0) + up * (0.5f + 1.0f + gap) + Vec3(0, 0, 2), d, 2.0f, Euler(0, 0, 15)});
  int hits = 0, overlaps = 0;
  for (const Query& q : queries) {
    ShapeHit on, off;
    world->skipUnreachableBoxes = true;
    const bool hitOn = world->SweepClosest(*q.shape, q.from, q.rot, q.dir, q.dist, all, on);
    const std::vector<ShapeHit> overlapOn = world->Overlap(*q.shape, q.from, q.rot, all);
    world->skipUnreachableBoxes = false;
    const bool hitOff = world->SweepClosest(*q.shape, q.from, q.rot, q.dir, q.dist, all, off);
    const std::vector<ShapeHit> overlapOff = world->Overlap(*q.shape, q.from, q.rot, all);
    ASSERT_EQ(hitOn, hitOff);
    if (hitOn) {
      ++hits;
      EXPECT_EQ(on.collider, off.collider);
      // Compared without a tolerance, as the skip must leave the arithmetic for the remaining
      // boxes untouched.
      EXPECT_EQ(on.distance, off.distance);
      EXPECT_EQ(on.normal, off.normal);
      EXPECT_EQ(on.point, off.point);
    }
    // Contacts the queries count (depth from zero) are the same; the skipped boxes were apart.
    auto counted = [](const std::vector<ShapeHit>& v) {
      std::vector<std::pair<Collider*, float>> out;
      for (const ShapeHit& h : v)
        if (h.distance >= 0) out.emplace_back(h.collider, h.distance);
      return out;
    };
    EXPECT_EQ(counted(overlapOn), counted(overlapOff));
    // Counts queries with at least one counted contact, not the contacts themselves.
    overlaps += counted(overlapOn).empty() ? 0 : 1;
  }
  world->skipUnreachableBoxes = true;
  EXPECT_GT(hits, 60);  // the table reaches boxes often enough to mean something
  EXPECT_GT(overlaps, 20);
}

}  // namespace
