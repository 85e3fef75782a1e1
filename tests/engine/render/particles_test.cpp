/*
 * Steps a runtime frame by frame and checks what ParticleSystem leaves behind: particle counts,
 * positions, billboard geometry and settings read from scene data. The usual path is to build an
 * emitter that emits nothing by itself, switch on the one setting under test, run frames, then
 * read particleCount() or particles(). Expected counts rest on a step of 1/60 s and on whole
 * particles, so a wait often ends half a particle away from the next one. The time scale and the
 * asset root are shared by the whole process, so tests that change them put them back.
 */
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/platform/resources.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace eng;

namespace {

class ParticlesTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(true);
  }
  // A still emitter that keeps what it emits: counts only change by emission.
  ParticleSystem* Emitter(const char* name = "Emitter", Vec3 pos = Vec3(0.0f)) {
    Object* o = rt->CreateObject(name);
    o->transform().setPosition(pos);
    auto* ps = o->AddComponent<ParticleSystem>();
    // Outlasts the few seconds a test runs, so nothing expires unless the test shortens it. With
    // the rate at 0 as well, a test has to ask for each source of particles.
    ps->startLifetime = 100.0f;
    ps->rateOverTime = 0.0f;
    return ps;
  }
  // The half rounds to the nearest frame. Without it a product such as 26.9999 for 0.45 s would be
  // cut to 26 frames instead of 27.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(ParticlesTest, EmitsOverTimeAndOverDistance) {
  struct Case {
    const char* what;
    float rateOverTime, rateOverDistance;
    float moveEachFrame;  // along x, over 123 frames (2.05 s)
    int expected;
  };
  // Counts are rounded down: 10 x 2.05 = 20.5 gives 20 and 2 x 12.3 = 24.6 gives 24. The "both
  // add" case expects 20 + 24 = 44, so each rate keeps its own fraction; one shared remainder
  // would reach 45.1 and give 45.
  const Case cases[] = {
      {"10 a second for 2.05 s", 10, 0, 0, 20},
      {"fractions carry between frames (0.5 a second)", 0.5f, 0, 0, 1},
      {"2 a unit standing still", 0, 2, 0, 0},
      {"2 a unit over 12.3 units", 0, 2, 0.1f, 24},
      {"both add", 10, 2, 0.1f, 44},
      {"a negative rate emits nothing", -5, -1, 0.1f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = Emitter();
    ps->rateOverTime = c.rateOverTime;
    ps->rateOverDistance = c.rateOverDistance;
    for (int i = 0; i < 123; ++i) {
      // Moves before the step, so the distance of this frame is counted in this frame and all 123
      // moves are seen.
      ps->transform().setPosition(ps->transform().position() + Vec3(c.moveEachFrame, 0, 0));
      Frames(1);
    }
    EXPECT_EQ(ps->particleCount(), c.expected);
    // Goes at once, so that the emitter of one case is not still running during the next.
    rt->DestroyImmediate(&ps->object());
  }
}

TEST_F(ParticlesTest, DistanceCountsFromWherePlayFindsTheEmitter) {
  ParticleSystem* ps = Emitter();
  ps->rateOverDistance = 1.0f;
  ps->simulationSpace = ParticleSpace::World;
  ps->Stop();
  Frames(1);
  // Moved far while stopped, then played: the jump is not a trail.
  ps->transform().setPosition({100, 0, 0});
  // Play has to take the present place as the new starting point. Measured from the origin, the
  // jump would owe 100 particles at 1 a unit.
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  // A fast move while playing leaves an even trail along the path, not a clump at the end.
  ps->transform().setPosition({104, 0, 0});
  Frames(1);
  // From x = 100 to 104 at 1 a unit owes 4. This must be an ASSERT, since front() and back() below
  // are undefined on an empty vector.
  ASSERT_EQ(ps->particleCount(), 4);
  std::vector<float> xs;
  for (const Particle& p : ps->particles()) xs.push_back(ps->WorldPosition(p).x);
  std::sort(xs.begin(), xs.end());
  // Cone radius 1 about each spawn point, which steps 1 unit at a time.
  EXPECT_LT(xs.front(), 102.5f);
  // The last spawn point is near 104, so even a radius of 1 keeps its particle above 102.5, while
  // the first, near 101, stays below. A clump at 104 would fail the check on the smallest x.
  EXPECT_GT(xs.back(), 102.5f);
}

TEST_F(ParticlesTest, ParticlesExpireAtTheirLifetime) {
  ParticleSystem* ps = Emitter();
  ps->startLifetime = 1.0f;
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  // 0.9 s and then 1.1 s in total lie well to either side of the 1 s lifetime, so the test does
  // not depend on the exact frame of expiry.
  Seconds(0.9f);
  EXPECT_EQ(ps->particleCount(), 5);
  Seconds(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);

  // Lifetimes drawn from a range: all gone after the longest, some gone after the shortest.
  ps->startLifetime = ParticleRange(0.5f, 1.0f);
  ps->Emit(50);
  // The three looks fall at 0.45 s, before the shortest life, at 0.75 s, in the middle of the
  // range, and at 1.05 s, after the longest. The middle look expects some of the 50 gone but not
  // all.
  Seconds(0.45f);
  EXPECT_EQ(ps->particleCount(), 50);
  Seconds(0.3f);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), 50);
  Seconds(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticlesTest, StopClearAndEmit) {
  ParticleSystem* ps = Emitter();
  ps->rateOverTime = 10.0f;
  EXPECT_TRUE(ps->isPlaying());  // play on awake
  // 1.05 s owes 10.5 particles. Ending halfway between two whole counts keeps rounding in the
  // summed frame times from tipping the result to 9 or 11.
  Seconds(1.05f);
  EXPECT_EQ(ps->particleCount(), 10);

  ps->Clear();  // emission carries on, half a particle owed
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  Seconds(1.0f);
  EXPECT_EQ(ps->particleCount(), 10);

  ps->Stop();  // live particles stay and run out
  EXPECT_FALSE(ps->isPlaying());
  Seconds(1.0f);
  EXPECT_EQ(ps->particleCount(), 10);

  ps->Emit(3);  // emits while stopped too
  EXPECT_EQ(ps->particleCount(), 13);
  ps->Play();
  // Played first, so that Stop acts on a running system. The true argument also removes the live
  // particles, which the plain Stop above left alone.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->maxParticles = 40;
  // A request over the limit is cut to what fits, not refused: 500 asked, 40 made. The second of
  // play that follows adds nothing while the system is full.
  ps->Emit(500);
  EXPECT_EQ(ps->particleCount(), 40);
  ps->Play();
  Seconds(1.0f);
  EXPECT_EQ(ps->particleCount(), 40);

  // By name, as animation events and scene bindings call them.
  ps->CallMethod("Stop", 1);
  // The number 1 arrives as Stop's flag to clear, so the 40 live particles go as well.
  EXPECT_EQ(ps->particleCount(), 0);
  ps->CallMethod("Emit", 7);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticlesTest, DurationLoopingAndBursts) {
  ParticleSystem* once = Emitter("Once");
  once->looping = false;
  once->duration = 1.0f;
  once->rateOverTime = 10.0f;
  // Runs for twice the duration. A system that does not loop emits for its first second, 10
  // particles, and then stops playing by itself.
  Seconds(2.0f);
  EXPECT_EQ(once->particleCount(), 10);
  EXPECT_FALSE(once->isPlaying());

  ParticleSystem* loop = Emitter("Loop");
  loop->duration = 1.0f;
  loop->bursts = {{0.0f, 5}, {0.5f, 3}};
  // The looks at 0.25, 0.75 and 1.25 s sit between the bursts: 5 from the burst at 0, then 3 more
  // at 0.5, then 5 again when the second cycle starts, 13 in all.
  Seconds(0.25f);
  EXPECT_EQ(loop->particleCount(), 5);
  Seconds(0.5f);
  EXPECT_EQ(loop->particleCount(), 8);
  Seconds(0.5f);  // into the second cycle
  EXPECT_EQ(loop->particleCount(), 13);
  EXPECT_TRUE(loop->isPlaying());

  // Playing again restarts the cycle.
  loop->Stop(true);
  loop->Play();
  // Read before any frame has run, so it is Play itself that has to reset the clock.
  EXPECT_FLOAT_EQ(loop->time(), 0.0f);
  Seconds(0.25f);
  EXPECT_EQ(loop->particleCount(), 5);
}

TEST_F(ParticlesTest, UnscaledTimeRunsAtTimeScaleZero) {
  ParticleSystem* game = Emitter("Game");
  ParticleSystem* menu = Emitter("Menu");
  for (ParticleSystem* ps : {game, menu}) {
    ps->rateOverTime = 10.0f;
    ps->startSpeed = 1.0f;
    // Gives each system one particle to follow, made before time stops. It stays at index 0
    // because nothing expires during the test.
    ps->Emit(1);
  }
  menu->useUnscaledTime = true;
  const Vec3 gameStart = game->WorldPosition(game->particles()[0]);
  const Vec3 menuStart = menu->WorldPosition(menu->particles()[0]);
  // The scale is static state that outlives this test, hence the reset to 1 at the end. The checks
  // in between are EXPECTs, which carry on after a failure and so still reach that reset.
  Time::setTimeScale(0.0f);
  Seconds(1.05f);
  EXPECT_EQ(game->particleCount(), 1);
  EXPECT_EQ(game->WorldPosition(game->particles()[0]), gameStart);
  // The one emitted by hand plus 10 from 1.05 s at 10 a second, with the half still owed.
  EXPECT_EQ(menu->particleCount(), 11);
  EXPECT_NEAR(glm::length(menu->WorldPosition(menu->particles()[0]) - menuStart), 1.05f, 1e-3f);
  Time::setTimeScale(1.0f);
}

TEST_F(ParticlesTest, SpacesAndGravity) {
  ParticleSystem* local = Emitter("Local");
  ParticleSystem* world = Emitter("World");
  world->simulationSpace = ParticleSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    // No speed and no radius put the particle exactly on the emitter, which allows the exact
    // position checks below.
    ps->startSpeed = 0.0f;
    ps->radius = 0.0f;
    ps->Emit(1);
  }
  for (ParticleSystem* ps : {local, world}) ps->transform().setPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vec3(5, 0, 0));  // moved with it
  EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vec3(0, 0, 0));  // left behind

  // Gravity pulls down in the world whatever the emitter's rotation, in either space.
  for (ParticleSystem* ps : {local, world}) {
    ps->Clear();
    ps->gravityModifier = 1.0f;
    // Turned a quarter about z, gravity wrongly applied along the emitter's own axes would show up
    // in x instead of y.
    ps->transform().setRotation(Euler(0, 0, 90));
    ps->Emit(1);
  }
  const Vec3 l0 = local->WorldPosition(local->particles()[0]);
  const Vec3 w0 = world->WorldPosition(world->particles()[0]);
  Seconds(1.0f);
  for (Vec3 d : {local->WorldPosition(local->particles()[0]) - l0, world->WorldPosition(world->particles()[0]) - w0}) {
    EXPECT_NEAR(d.x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    // The tolerance covers frame stepping. Adding velocity before position over 60 frames falls
    // 9.81 x 60 x 61 / 2 / 3600 = 4.99, and the other order 4.82, against the exact 4.905.
    EXPECT_NEAR(d.y, -9.81f * 0.5f, 0.1f);  // about g t^2 / 2
  }
}

TEST_F(ParticlesTest, ShapesPlaceAndAimParticles) {
  ParticleSystem* ps = Emitter();
  ps->startSpeed = 2.0f;
  ps->radius = 0.5f;
  ps->angle = 30.0f;
  ps->boxSize = {2, 4, 6};
  struct Case {
    ParticleShape shape;
    const char* what;
  };
  for (const Case& c : {Case{ParticleShape::Sphere, "sphere"}, Case{ParticleShape::Cone, "cone"}, Case{ParticleShape::Box, "box"}}) {
    SCOPED_TRACE(c.what);
    ps->Clear();
    ps->shape = c.shape;
    ps->Emit(200);
    for (const Particle& p : ps->particles()) {
      // No frame runs after Emit, so speed and position are still as drawn. The emitter sits
      // unrotated at the origin, so the raw values can be checked directly.
      EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
      const Vec3 dir = p.velocity / 2.0f;
      switch (c.shape) {
        case ParticleShape::Sphere: EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f); break;
        case ParticleShape::Cone:
          EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
          EXPECT_LE(glm::length(Vec2(p.position)), 0.5f + 1e-5f);
          // A direction within 30 degrees of +z has a z of at least cos 30 = 0.866; a narrower
          // angle gives a larger z.
          EXPECT_GE(dir.z, std::cos(glm::radians(30.0f)) - 1e-4f);
          break;
        case ParticleShape::Box:
          // boxSize holds full sizes about the centre, so 2, 4, 6 allow 1, 2, 3 to each side.
          EXPECT_LE(std::abs(p.position.x), 1.0f);
          EXPECT_LE(std::abs(p.position.y), 2.0f);
          EXPECT_LE(std::abs(p.position.z), 3.0f);
          EXPECT_EQ(dir, Vec3(0, 0, 1));
          break;
      }
    }
  }
}

// The same scene run twice gives the same particles; different seeds differ.
TEST(ParticlesDeterminism, TwoRunsGiveTheSameParticles) {
  // Builds a complete runtime for each call, so two runs share no random state. The folders are
  // declared before the runtime and are therefore destroyed after it.
  auto run = [](std::uint32_t seed, Vec3 at) {
    twk::test::TempDir assets, data;
    Assets::SetRoot(assets.str());
    DataFolder::Set(data.str());
    RuntimeOptions o;
    o.headless = true;
    Runtime rt(o);
    Object* obj = rt.CreateObject("Sparks");
    obj->transform().setPosition(at);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->randomSeed = seed;
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = ParticleRange(1.0f, 4.0f);
    ps->startSize = ParticleRange(0.1f, 0.3f);
    ps->startLifetime = ParticleRange(0.5f, 2.0f);
    ps->gravityModifier = 0.5f;
    ps->rateOverTime = 40.0f;
    // 1.5 s is longer than the shortest life of 0.5 s, so particles can expire and be replaced,
    // and the comparison covers more than the first draws.
    for (int i = 0; i < 90; ++i) rt.Tick(1.0f / 60.0f);
    // Has to be a copy: the runtime and its particle system are gone once the lambda returns.
    std::vector<Particle> out = ps->particles();
    Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    return out;
  };
  // Compares exactly and in order, since a repeatable run must match to the last bit. The size
  // check comes first so that b[i] stays in range.
  auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].size != b[i].size ||
          a[i].lifetime != b[i].lifetime || a[i].age != b[i].age)
        return false;
    return true;
  };
  const auto first = run(7, Vec3(0.0f));
  // 1.5 s at 40 a second emits about 60. Without a good number left, two empty lists would count
  // as the same.
  ASSERT_GT(first.size(), 30u);
  EXPECT_TRUE(same(first, run(7, Vec3(0.0f))));
  EXPECT_FALSE(same(first, run(8, Vec3(0.0f))));
  // Seed 0 draws the seed from the name and the place: repeatable, and copies elsewhere differ.
  EXPECT_TRUE(same(run(0, Vec3(1, 2, 3)), run(0, Vec3(1, 2, 3))));
  EXPECT_FALSE(same(run(0, Vec3(1, 2, 3)), run(0, Vec3(4, 2, 3))));
}

TEST_F(ParticlesTest, BillboardsFaceTheCamera) {
  ParticleSystem* ps = Emitter();
  ps->startSize = 2.0f;
  ps->startSpeed = 0.0f;
  ps->startColor = Color(1, 0.5f, 0.25f, 1);
  ps->colorOverLifetime.SetKeys({}, {{1.0f, 0.0f}, {0.0f, 1.0f}});  // fades out
  // Falls from 1 at birth to 0.5 at death, so 0.75 at half life: a side of 2 x 0.75 = 1.5.
  ps->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.5f);
  ps->startLifetime = 2.0f;
  ps->Emit(3);
  Seconds(1.0f);  // half their lives: size 2 x 0.75, alpha 0.5

  const Vec3 camPos(3, 4, -10);
  const Quat camRot = Euler(20, -15, 0);
  Mesh m;
  ASSERT_TRUE(ps->BuildGeometry(camPos, camRot, m));
  // Four corners and six indices for each of three particles. The loop below reads up to vertex
  // 11, hence the ASSERT.
  ASSERT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.triangles.size(), 18u);
  EXPECT_TRUE(m.Valid());
  const Vec3 fwd = camRot * Vec3(0, 0, 1);
  for (int q = 0; q < 3; ++q) {
    const Vec3* v = &m.vertices[q * 4];
    // Both diagonals at right angles to the view direction mean that the whole quad lies parallel
    // to the camera's plane.
    EXPECT_NEAR(glm::dot(v[2] - v[0], fwd), 0.0f, 1e-4f);  // in the camera's plane
    EXPECT_NEAR(glm::dot(v[1] - v[3], fwd), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(v[1] - v[0]), 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(v[3] - v[0]), 1.5f, 1e-3f);
    const Color c = m.colors[q * 4];
    EXPECT_NEAR(c.r, 1.0f, 1e-4f);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-2f);
  }
  // The box the visibility test uses holds every billboard.
  const Bounds b = ps->bounds();
  for (const Vec3& v : m.vertices) EXPECT_LE(b.SqrDistance(v), 1e-6f);

  ps->Clear();
  Mesh none;
  EXPECT_FALSE(ps->BuildGeometry(camPos, camRot, none));
}

TEST_F(ParticlesTest, SceneDataAndCopies) {
  // A range may be one number or a pair, and enums are given as numbers: shape 2 loads as Box,
  // simulationSpace 1 as World.
  assets.Write("scenes/fx.json", R"({"objects": [
    {"name": "Dust", "position": [2, 0, 0], "components": [
      {"type": "ParticleSystem", "rateOverTime": 0, "startLifetime": [1, 2], "startSize": 0.25,
       "maxParticles": 50, "shape": 2, "boxSize": [1, 1, 1], "simulationSpace": 1,
       "bursts": [{"time": 0, "count": 6}],
       "colorOverLifetime": {"colorKeys": [[0, "#ffffff"]], "alphaKeys": [[0, 1], [1, 0]]},
       "sizeOverLifetime": {"keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}}]},
    {"name": "Idle", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"name": "Cam", "components": [{"type": "Camera", "rect": {"x": 0.5, "width": 0.5}}]}
  ]})");
  rt->LoadSceneNow("fx");
  auto* dust = rt->Find("Dust")->GetComponent<ParticleSystem>();
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->startLifetime, ParticleRange(1, 2));
  EXPECT_EQ(dust->startSize, ParticleRange(0.25f));
  EXPECT_EQ(dust->shape, ParticleShape::Box);
  EXPECT_EQ(dust->simulationSpace, ParticleSpace::World);
  EXPECT_EQ(dust->sizeOverLifetime.KeyCount(), 2);
  Frames(1);
  EXPECT_EQ(dust->particleCount(), 6);
  EXPECT_FALSE(rt->Find("Idle")->GetComponent<ParticleSystem>()->isPlaying());
  // Fields left out of the rect keep their defaults, here y 0 and height 1.
  EXPECT_EQ(rt->Find("Cam")->GetComponent<Camera>()->rect, Rect(0.5f, 0, 0.5f, 1));

  // A copy keeps the settings (and the default material stays out of the data), starts empty,
  // and, placed elsewhere, draws its own pattern.
  Object* copy = rt->Instantiate(dust->object(), Vec3(9, 0, 0), Quat(1, 0, 0, 0));
  auto* cps = copy->GetComponent<ParticleSystem>();
  EXPECT_TRUE(cps->sharedMaterials.empty());
  EXPECT_EQ(cps->bursts.size(), 1u);
  Frames(1);
  // Exactly the copy's own burst. Had the live particles been copied too, there would be 12.
  ASSERT_EQ(cps->particleCount(), 6);
  // Both systems simulate in world space, so each one's place is taken off first; what is left to
  // compare is the random pattern alone.
  EXPECT_NE(cps->particles()[0].position - Vec3(9, 0, 0), dust->particles()[0].position - Vec3(2, 0, 0));
  EXPECT_EQ(cps->material()->shader, "Particles");  // an own copy of the default
}

TEST_F(ParticlesTest, BrokenDataIsRefusedWithTheField) {
  for (const char* bad : {R"("startSize": "big")", R"("startLifetime": [1, 2, 3])", R"("bursts": [{"time": "soon"}])"}) {
    SCOPED_TRACE(bad);
    assets.Write("scenes/bad.json", std::string(R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", )") +
                                        bad + "}]}]}");
    EXPECT_THROW(rt->LoadSceneNow("bad"), LoadError);
  }
}

TEST_F(ParticlesTest, CameraRectWithoutAreaFallsBackToTheScreen) {
  // Has to exist before the scene loads, or the message would be missed. Unlike the broken fields
  // above, an empty rect is replaced and logged, and the load goes on.
  twk::test::LogCapture log;
  assets.Write("scenes/cam.json", R"({"objects": [{"name": "Cam", "components": [
    {"type": "Camera", "rect": {"width": 0}}]}]})");
  rt->LoadSceneNow("cam");
  EXPECT_EQ(rt->Find("Cam")->GetComponent<Camera>()->rect, Rect(0, 0, 1, 1));
  EXPECT_TRUE(log.Contains("has no area"));
}

}  // namespace
