#include "physics_fixture.h"

#include <gmock/gmock.h>

using namespace eng;
using twk::test::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {
 protected:
  // A target whose near face lies at z = 9 on the axis from the origin along +z.
  Object* Target(int shape, int layer = 0, bool trigger = false) {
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
  rt->DestroyImmediate(inside);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_EQ(&hit.collider->object(), behind);
}

TEST_F(QueryTest, RaycastAllLineCastAndOverlaps) {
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
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(box->bounds().Min().z, 8.0f, 0.05f);
  box->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  box->setEnabled(true);
  t->transform().setPosition(Vec3(0, 0, 20));
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
}

}  // namespace
