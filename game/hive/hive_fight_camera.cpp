/*
 * Two loops share t and acceleration. Ascent, launched by StartCircleAnimation, advances t, poses
 * targetTransform from it and hands that pose to the cinematic camera. Update reads the pose back
 * to measure the player's lead, eases acceleration, which scales Ascent's next step, and checks
 * the player against a floor that rises with t.
 */
#include "game/hive/hive_fight_camera.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/camera/camera_manager.h"
#include "game/core/health_manager.h"
#include "game/hive/bee_queen_fight.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(HiveFightCamera) {
  t.field("radius", &HiveFightCamera::radius)
      .field("length", &HiveFightCamera::length)
      .field("height", &HiveFightCamera::height)
      .field("duration", &HiveFightCamera::duration)
      .field("damageTriggerOffset", &HiveFightCamera::damageTriggerOffset)
      .field("beeQueen", &HiveFightCamera::beeQueen)
      .field("playerStartPoint", &HiveFightCamera::playerStartPoint)
      .field("endAction", &HiveFightCamera::endAction);
  t.state("t", &HiveFightCamera::t).state("acceleration", &HiveFightCamera::acceleration);
  t.method("StartCircleAnimation", &HiveFightCamera::StartCircleAnimation);
}

void HiveFightCamera::Start() {
  if (!targetTransform && object().childCount() > 0) targetTransform = object().child(0);
  if (eng::Object* target = targetTransform.get()) target->SetActive(false);
}

eng::Vec3 HiveFightCamera::GetCameraPosition(float progress) const {
  // With length 10 and height 20, progress 0.5 gives an angle of 5 radians and a rise of 10 units;
  // the whole climb is about 1.6 turns.
  const float a = length * progress;
  return transform().position() + eng::Vec3(radius * std::sin(a), height * progress, -radius * std::cos(a));
}

eng::Quat HiveFightCamera::GetCameraRotation(float progress) const {
  const float a = length * progress;
  // The horizontal part is the reverse of the offset in GetCameraPosition, so the view points at
  // the helix's axis; with radius 50 the -15 tilts it down by about 17 degrees.
  return eng::LookRotation(eng::Vec3(-radius * std::sin(a), kLookDown, radius * std::cos(a)));
}

// A lead of 7 gives 1 + 4 * 0.5 = 3. A player who lags has a negative lead and still gets 1, so
// the goal never drops below the normal pace.
float HiveFightCamera::GoalPace(float lead) { return lead < kPaceDeadZone ? 1.0f : 1.0f + (lead - kPaceDeadZone) * kPaceGain; }

void HiveFightCamera::StartCircleAnimation() {
  // A restart drops the climb in progress; two Ascent routines would both advance t.
  StopAllRoutines();
  if (BeeQueenFight* queen = beeQueen.get()) {
    queen->object().SetActive(true);
    queen->StartFight();
  }
  if (!targetTransform && object().childCount() > 0) targetTransform = object().child(0);
  if (eng::Object* target = targetTransform.get()) target->SetActive(true);
  if (PlayerController* player = PlayerController::instance.get())
    if (eng::Object* start = playerStartPoint.get()) {
      player->SetPosition(start->transform().position());
      player->SetRotation(start->transform().rotation());
    }
  StartRoutine(Ascent());
}

eng::Routine HiveFightCamera::Ascent() {
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableCinematicVcam(true);
  acceleration = 1;
  t = 0;
  while (t <= 1 && !HealthManager::IsPlayerDead()) {
    t += acceleration * eng::Time::deltaTime() / duration;
    if (eng::Object* target = targetTransform.get()) {
      target->transform().SetPositionAndRotation(GetCameraPosition(t), GetCameraRotation(t));
      if (CameraManager* cams = CameraManager::Instance()) cams->SetCinematicVCamTransform(target->transform());
    }
    co_await eng::NextFrame();
  }
  if (BeeQueenFight* queen = beeQueen.get()) queen->object().SetActive(false);
  if (eng::Object* target = targetTransform.get()) target->SetActive(false);
  // The loop also ends on death, so the state is tested again before the end event.
  if (!HealthManager::IsPlayerDead()) endAction.Invoke();
}

void HiveFightCamera::Update() { PaceAndRecovery(); }

void HiveFightCamera::PaceAndRecovery() {
  PlayerController* player = PlayerController::instance.get();
  eng::Object* target = targetTransform.get();
  if (!player || !target) return;
  const eng::Transform& cam = target->transform();
  const eng::Vec3 right = cam.right();
  const eng::Vec3 at = player->transform().position();
  // Signed distance from camera to player along the camera's right; height and depth on screen do
  // not count.
  const float lead = glm::dot(right, at) - glm::dot(right, cam.position());
  const float dt = eng::Time::deltaTime();
  // At 60 frames per second a frame closes about 7% of the gap. The clamp keeps a frame longer
  // than a quarter second from overshooting the goal.
  acceleration += (GoalPace(lead) - acceleration) * eng::Clamp01(kPaceRate * dt);

  // The floor climbs with the camera: with offset -10 and height 20 it is 10 units below the base
  // at the start and level with it at t = 0.5. While t is 0 no fall is caught.
  if (t <= 0 || at.y >= damageTriggerOffset + transform().position().y + t * height) return;
  player->DamagePlayer(&object(), true);
  player->StopVelocity();
  BeeQueenFight* queen = beeQueen.get();
  const eng::Vec3 ahead = cam.position() + right * kRecoveryAhead + cam.forward() * kRecoveryForward;
  // With every platform gone there is nowhere to put the player back.
  if (eng::Object* platform = queen ? queen->GetNeareastPlatform(ahead) : nullptr)
    player->SetPosition(platform->transform().position() + eng::Vec3(0, kRecoveryLift, 0));
}
