// Query throughput against a 2,000-collider level, and motor steps per second against Bullet's own
// kinematic character controller on the same greybox course (used here only as a yardstick).
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/motor/motor.h"
#include "engine/physics/bullet_util.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

using namespace eng;

namespace {

constexpr float kGravity = 25;         // units/s^2, both characters
constexpr float kStep = 0.02f;         // s
const Vec3 kWalk(4, 0, 1.5f);          // units/s, both characters

struct Walker : Component, MotorController {
  CharacterMotor* motor = nullptr;
  float y = 0;
  void UpdateVelocity(Vec3& v, float dt) override {
    y = motor->IsStableOnGround() ? 0 : y - kGravity * dt;
    v = kWalk + Vec3(0, y, 0);
  }
};

// The course both kinds of character walk: flat ground, three low bumps (under both step
// heights), a 15 degree ramp and a wall along the walk that the upper rows slide on.
struct Box {
  Vec3 c, size;
  Quat r;
};
std::vector<Box> Course() {
  std::vector<Box> out{{Vec3(0, -0.5f, 0), Vec3(200, 1, 200), kQuatIdentity}};
  for (int i = 0; i < 3; ++i) out.push_back({Vec3(3 + i * 3.0f, 0.1f, 0), Vec3(1.5f, 0.2f, 60), kQuatIdentity});
  // Ramp: its low end sinks into the ground at x 11.5, rising to +x.
  out.push_back({Vec3(16.3f, 0.8f, 0), Vec3(10, 1, 60), Euler(0, 0, 15)});
  out.push_back({Vec3(0, 1.5f, 18), Vec3(80, 3, 1), kQuatIdentity});
  return out;
}

std::unique_ptr<Runtime> MakeRuntime() {
  RuntimeOptions o;
  o.headless = true;
  return std::make_unique<Runtime>(o);
}

Object* MakeBox(Runtime& rt, const Vec3& c, const Vec3& size, const Quat& r = kQuatIdentity) {
  Object* o = rt.CreateObject("box");
  o->SetActive(false);
  o->transform().SetPositionAndRotation(c, r);
  o->AddComponent<BoxCollider>()->size = size;
  o->SetActive(true);
  return o;
}

void Level(Runtime& rt) {
  Random::Seed(7);
  for (int i = 0; i < 2000; ++i)
    MakeBox(rt, Vec3(Random::Range(-100.0f, 100.0f), Random::Range(0.0f, 20.0f), Random::Range(-100.0f, 100.0f)),
            Vec3(Random::Range(0.5f, 3.0f)));
  Physics::SyncTransforms();
}

// Casts from above the middle of the level, turning a degree a cast.
template <class Cast>
void CastsIntoLevel(benchmark::State& state, Cast cast) {
  auto rt = MakeRuntime();
  Level(*rt);
  int i = 0;
  for (auto _ : state) {
    RaycastHit hit;
    const float a = static_cast<float>(i++ % 360);
    benchmark::DoNotOptimize(cast(Vec3(0, 10, 0), Euler(0, a, 0) * Vec3(0, -0.2f, 1), hit));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Raycast(benchmark::State& state) {
  CastsIntoLevel(state, [](Vec3 from, Vec3 dir, RaycastHit& hit) { return Physics::Raycast(from, dir, hit, 150); });
}
BENCHMARK(BM_Raycast);

void BM_SphereCast(benchmark::State& state) {
  CastsIntoLevel(state,
                 [](Vec3 from, Vec3 dir, RaycastHit& hit) { return Physics::SphereCast(from, 0.5f, dir, hit, 150); });
}
BENCHMARK(BM_SphereCast);

// Where character i of a run starts: rows of ten on the course's flat ground.
Vec3 StartPoint(int i) { return Vec3(-5 + (i % 10) * 1.2f, 1.02f, -18 + (i / 10) * 3.5f); }

// Ours and Bullet's kinematic character controller walking the same course: same characters
// (radius 0.5, height 2, step 0.3), gravity, walk, course and filters, and characters block each
// other on both sides. Each iteration starts every character over and walks kSteps steps; only
// the character steps are timed (our motor system's step; Bullet's whole stepSimulation, which
// is its controllers' step). The run fails unless both end up at comparable places.
void BM_MotorVersusBulletController(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kSteps = 150;
  auto rt = MakeRuntime();
  Physics::setGravity(Vec3(0, -kGravity, 0));
  for (const Box& b : Course()) MakeBox(*rt, b.c, b.size, b.r);
  std::vector<CharacterMotor*> motors;
  std::vector<Walker*> walkers;
  for (int i = 0; i < n; ++i) {
    Object* o = rt->CreateObject("c");
    o->SetActive(false);
    o->transform().setPosition(StartPoint(i));
    o->AddComponent<CapsuleCollider>();
    auto* m = o->AddComponent<CharacterMotor>();
    auto* w = o->AddComponent<Walker>();
    w->motor = m;
    m->setController(w);
    o->SetActive(true);
    motors.push_back(m);
    walkers.push_back(w);
  }
  rt->Tick(kStep);  // starts everything
  MotorSystem* system = rt->module<MotorSystem>();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostCb;
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCb);
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -kGravity, 0));
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const Box& b : Course()) {
    shapes.push_back(std::make_unique<btBoxShape>(ToBt(b.size * 0.5f)));
    statics.push_back(std::make_unique<btCollisionObject>());
    statics.back()->setCollisionShape(shapes.back().get());
    statics.back()->setWorldTransform(ToBt(b.c, b.r));
    world.addCollisionObject(statics.back().get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  btCapsuleShape capsule(0.5f, 1.0f);
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  std::vector<std::unique_ptr<btKinematicCharacterController>> peers;
  for (int i = 0; i < n; ++i) {
    ghosts.push_back(std::make_unique<btPairCachingGhostObject>());
    ghosts.back()->setWorldTransform(ToBt(StartPoint(i), kQuatIdentity));
    ghosts.back()->setCollisionShape(&capsule);
    ghosts.back()->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    world.addCollisionObject(ghosts.back().get(), btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter |
                                 btBroadphaseProxy::CharacterFilter);
    peers.push_back(std::make_unique<btKinematicCharacterController>(ghosts.back().get(), &capsule, 0.3f));
    peers.back()->setGravity(btVector3(0, -kGravity, 0));
    world.addAction(peers.back().get());
  }

  double ours = 0, theirs = 0, apart = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      motors[i]->SetPosition(StartPoint(i));
      motors[i]->SetVelocity(Vec3(0.0f));
      walkers[i]->y = 0;
      peers[i]->reset(&world);  // also clears the walk
      peers[i]->warp(ToBt(StartPoint(i)));
      peers[i]->setWalkDirection(ToBt(kWalk * kStep));
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) system->FixedBegin();
    auto t1 = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) world.stepSimulation(kStep, 0, kStep);
    auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
    for (int i = 0; i < n; ++i)
      apart = std::max<double>(apart, glm::length(motors[i]->transform().position() -
                                                  FromBt(ghosts[i]->getWorldTransform().getOrigin())));
  }
  // Both walked about 12 units; the controllers differ in how they take bumps and slide.
  if (apart > 1.0) {
    static std::string why;
    why = "the two kinds of character did not walk the course alike: " + std::to_string(apart) + " units apart";
    state.SkipWithError(why.c_str());
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps * n;
  state.counters["motor_steps_per_s"] = steps / ours;
  state.counters["bullet_kcc_steps_per_s"] = steps / theirs;
  state.counters["ratio_ours_to_bullet"] = theirs / ours;  // > 1: ours is faster
  state.counters["most_apart"] = apart;  // units between a character and its peer at the end
  for (auto& p : peers) world.removeAction(p.get());
  for (auto& g : ghosts) world.removeCollisionObject(g.get());
  for (auto& s : statics) world.removeCollisionObject(s.get());
}
BENCHMARK(BM_MotorVersusBulletController)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A moving platform: a kinematic body swinging up and down, each a little out of step.
struct Swing : Component, MoverController {
  Vec3 home{0.0f};
  float phase = 0, t = 0;
  void UpdateMovement(Vec3& goal, Quat&, float dt) override {
    t += dt;
    goal = home + Vec3(0, std::sin(t * 2 + phase) * 2, 0);
  }
};

// One whole 0.02 s frame of N moving platforms on a grid: the per-platform cost should not grow
// with N (items_per_second is platforms a second).
void BM_MovingPlatformsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto rt = MakeRuntime();
  MakeBox(*rt, Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
  for (int i = 0; i < n; ++i) {
    Object* o = rt->CreateObject("platform");
    o->SetActive(false);
    const Vec3 home(-180 + (i % 40) * 9.0f, 3, -180 + (i / 40) * 9.0f);
    o->transform().setPosition(home);
    o->AddComponent<BoxCollider>()->size = Vec3(4, 0.5f, 4);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* m = o->AddComponent<PhysicsMover>();
    auto* sw = o->AddComponent<Swing>();
    sw->home = home;
    sw->phase = static_cast<float>(i) * 0.37f;
    m->setController(sw);
    o->SetActive(true);
  }
  for (int i = 0; i < 5; ++i) rt->Tick(kStep);
  for (auto _ : state) rt->Tick(kStep);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MovingPlatformsFrame)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
