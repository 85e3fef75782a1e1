/*
 * Lets the player board and fly a paper plane. A player attack on the trigger leads to Board,
 * which attaches the player, turns gravity off and hands the view to the cinematic camera;
 * ExitPlane undoes this. In between, FixedUpdate works out speed, sink and heading, and LateUpdate
 * moves the camera. The heading lives in `dir`, which both the stick and a boost's TurnToward
 * change and FixedUpdate writes to the transform.
 */
#include "game/level/paper_plane.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec3;

TWK_COMPONENT(PaperPlane) {
  t.field("maxSpeed", &PaperPlane::maxSpeed);
  t.field("raycastLayers", &PaperPlane::raycastLayers);
  t.field("levelBounds", &PaperPlane::levelBounds);
  t.state("playerIn", &PaperPlane::playerIn);
  t.state("speed", &PaperPlane::speed);
  t.state("dir", &PaperPlane::dir);
  t.state("startTime", &PaperPlane::startTime);
  t.state("boostEndTime", &PaperPlane::boostEndTime);
  t.state("sinkRate", &PaperPlane::sinkRate);
  t.method("ExitPlane", &PaperPlane::ExitPlane);
}

namespace {

float Now() { return static_cast<float>(eng::Time::time()); }

// Euler angles read back in -180..180, as the stick adds to them.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

float PaperPlane::SinkRate(float flown, float speedNow) {
  // A negative sink is a climb, since the caller subtracts it: the lift is 6 units/s at take-off,
  // 3 after half a second and gone after one.
  if (flown < 1) return (flown - 1) * 6;
  // Later the sink shrinks with speed: at 4 units/s it is a quarter of kMaxSink. Below 1 unit/s it
  // stays at kMaxSink, and the near-zero test avoids a division by zero.
  return std::fabs(speedNow) < 1e-6f ? kMaxSink : std::min(kMaxSink, kMaxSink / std::fabs(speedNow));
}

void PaperPlane::Start() {
  body = GetComponent<eng::Rigidbody>();
  const Vec3 e = transform().eulerAngles();
  dir = Vec2(e.x, e.y);
}

bool PaperPlane::CheckForward() const {
  const eng::Transform& tr = transform();
  const Vec3 p = tr.position(), up = tr.up(), fwd = tr.forward();
  auto cast = [this](const Vec3& from, const Vec3& d, float len) {
    return eng::Physics::Raycast(from, d, len, raycastLayers, eng::QueryTriggers::Ignore);
  };
  // Three probes: straight ahead from one unit above the plane, down through the space 5 units in
  // front (from 1 above to 0.5 below), and overhead from 0.5 to 2 units up.
  return cast(p + up, fwd, kObstacleReach) || cast(p + fwd * 5.0f + up, -up, 1.5f) || cast(p + up * 0.5f, up, 1.5f);
}

void PaperPlane::OnTriggerEnter(eng::Collider& other) {
  if (playerIn || !other.object().CompareTag(tags::kPlayerAttack)) return;
  const PlayerController* player = PlayerController::instance.get();
  if (!player || player->inVehicle || player->inPlane) return;
  // Boarding needs clear space, because FixedUpdate uses the same CheckForward to throw the player
  // out, and a plane that is roughly upright.
  if (CheckForward() || glm::dot(transform().up(), eng::kVec3Up) <= kMinUpright || player->isKnocked) return;
  Board();
}

void PaperPlane::Board() {
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  playerIn = true;
  startTime = Now();
  if (eng::Rigidbody* b = body.get()) b->setUseGravity(false);
  player->SetPaperPlane(&object());
  player->transform().setLocalPosition(Vec3(0, 1.5f, 2.5f));
  const Vec3 e = transform().eulerAngles();
  // The plane may have turned since Start; without this fresh reading the first FixedUpdate would
  // snap it back to an old heading.
  dir = Vec2(e.x, e.y);
  speed = 0;
  if (CameraManager* cm = CameraManager::Instance()) {
    cm->SetTransitionSmoothing(1.5f);
    cm->EnableCinematicVcam(true);
  }
  if (eng::Rigidbody* b = body.get()) {
    b->interpolation = eng::Interpolation::Interpolate;
    b->setCollisionDetection(eng::CollisionDetection::Continuous);
  }
  // While flown, the plane itself carries the player's tag, so code that compares tags takes it
  // for the player.
  object().setTag(tags::kPlayer);
}

void PaperPlane::ExitPlane() {
  // Several paths lead here, among them input, obstacles, collisions and the level bounds; the
  // flag makes a second call do nothing.
  if (!playerIn) return;
  playerIn = false;
  eng::Rigidbody* b = body.get();
  if (b) b->setUseGravity(true);
  if (PlayerController* player = PlayerController::instance.get()) player->SetPaperPlane(nullptr);
  if (CameraManager* cm = CameraManager::Instance()) {
    cm->EnableSmoothTransition(true);
    cm->ForceMovePlayerCam();
    cm->EnableCinematicVcam(false);
  }
  if (b) {
    b->interpolation = eng::Interpolation::None;
    b->setCollisionDetection(eng::CollisionDetection::Discrete);
  }
  object().setTag(tags::kUntagged);
}

void PaperPlane::FixedUpdate() {
  if (!playerIn) return;
  const float dt = eng::Time::fixedDeltaTime();
  const float now = Now();
  PlayerController* player = PlayerController::instance.get();

  // The rest of the step still flies the plane after the bear has left it.
  if (TWKInput::attack() || TWKInput::jump() || CheckForward()) {
    // Both presses are used up here, so the one that leaves the plane is not read again as an
    // attack or jump.
    TWKInput::setAttack(false);
    TWKInput::setJump(false);
    ExitPlane();
  }
  if (playerIn && player && player->transform().parent()) player->transform().setLocalPosition(Vec3(0, 1.8f, 2.5f));

  eng::Transform& tr = transform();
  const float pitch = Signed(tr.eulerAngles().x);
  // Nose down is positive pitch and gains speed: 30 degrees over a 0.02 s step adds 0.6. Climbing
  // costs at most 5 units/s a second, a dive gains at most 60.
  speed += dt * std::clamp(pitch, -5.0f, 60.0f);
  // Drag takes about a quarter of the speed each second, so a steady pitch of 10 degrees levels
  // out near 40 units/s if `maxSpeed` allows it.
  speed += std::clamp(0.25f * dt, 0.0f, 1.0f) * (0 - speed);
  speed = std::clamp(speed, 0.0f, maxSpeed);
  // Applied after the clamp, so a boost is not held to `maxSpeed`; the first step after it clamps
  // the speed again.
  if (now < boostEndTime) speed = kBoostFactor * maxSpeed;

  sinkRate = SinkRate(now - startTime, speed);
  if (eng::Rigidbody* b = body.get()) b->setVelocity(tr.forward() * speed - Vec3(0, sinkRate, 0));

  const Vec2 stick = TWKInput::moveInput();
  // Pitch and yaw build up in `dir` instead of being read back from the transform, whose Euler
  // angles wrap round.
  dir.x += stick.y * 100 * dt;
  dir.y += stick.x * 80 * dt;
  // Roll comes straight from the stick, up to 40 degrees at full deflection, so the plane levels
  // as soon as the stick is released.
  tr.setEulerAngles(Vec3(dir.x, dir.y, -0.5f * stick.x * 80));

  // Leaving the level ends the flight first, and only then is the player stopped and its position
  // reset.
  if (playerIn && !levelBounds.Contains(tr.position())) {
    ExitPlane();
    if (player) {
      player->StopVelocity();
      player->ResetPos();
    }
  }
}

void PaperPlane::LateUpdate() {
  if (!playerIn) return;
  CameraManager* cm = CameraManager::Instance();
  if (!cm) return;
  const eng::Transform& tr = transform();
  const float dt = eng::Time::deltaTime();
  const Vec2 stick = TWKInput::moveInput();
  // Each frame closes this share of the gap to the target offset, 4 * dt; the clamp stops a long
  // frame from overshooting.
  const float k = std::clamp(4 * dt, 0.0f, 1.0f);
  cameraOffset.x += k * (-10 * stick.y - cameraOffset.x);
  cameraOffset.y += k * (10 * stick.x - cameraOffset.y);
  cameraOffset.z += k * (10 * stick.x - cameraOffset.z);
  const Vec3 e = tr.eulerAngles();
  cm->SetCinematicVCamTransform(tr.position() + tr.rotation() * Vec3(0, 2.5f, -4),
                                Vec3(e.x + cameraOffset.x, e.y + cameraOffset.y, cameraOffset.z));
  if (eng::VirtualCamera* v = cm->waitVCam.get()) v->fieldOfView = speed + 50;
}

void PaperPlane::OnCollisionEnter(const eng::Collision& c) {
  if (!playerIn) return;
  // The squared impact speed is compared with 10 times the flying speed: at 20 units/s the limit
  // is 200, so a hit of about 14.2 units/s or more ends the flight.
  if (glm::dot(c.relativeVelocity, c.relativeVelocity) > 10 * speed) ExitPlane();
}

void PaperPlane::Boost(Vec2 targetDir) {
  boostEndTime = Now() + kBoostTime;
  // A turn still running from an earlier boost would go on pulling `dir` toward its old target.
  StopRoutine(turn_);
  turn_ = StartRoutine(TurnToward(targetDir));
}

eng::Routine PaperPlane::TurnToward(Vec2 targetDir) {
  const eng::Quat target = eng::Euler(targetDir.x, targetDir.y, 0);
  const double end = eng::Time::time() + kBoostTime;
  while (eng::Time::time() < end) {
    // Starting from the current `dir` every frame keeps stick input made during the turn, and the
    // turn slows as it nears the target.
    const eng::Quat now = eng::Slerp(eng::Euler(dir.x, dir.y, 0), target, std::clamp(1.5f * eng::Time::deltaTime(), 0.0f, 1.0f));
    const Vec3 e = eng::EulerAngles(now);
    dir = Vec2(eng::Repeat(e.x, 360.0f), eng::Repeat(e.y, 360.0f));
    // The turn waits a frame between steps and lasts as long as the boost, whether or not the
    // target heading has been reached.
    co_await eng::EndOfFrame();
  }
}
