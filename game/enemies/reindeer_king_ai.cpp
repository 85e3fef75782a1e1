/*
 * Plays a camera scene on the king's first anger and limits which hits kill him. BecomeAngry
 * starts Encounter, which places a cinematic camera each frame from the player, the king and the
 * current view. EndCinematic gives the view back, both at the end of the scene and on a fatal
 * landing.
 */
#include "game/enemies/reindeer_king_ai.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/core/health_manager.h"
#include "game/core/twk_utils.h"

#include <algorithm>

using eng::Vec3;

TWK_COMPONENT(ReindeerKingAI) {
  DescribeEnemyBase(t);
  t.state("playedCinematic", &ReindeerKingAI::playedCinematic);
}

void ReindeerKingAI::Start() {
  EnemyBase::Start();
  if (anim) anim->speed = kAnimSpeed;
}

void ReindeerKingAI::BecomeAngry() {
  EnemyBase::BecomeAngry();
  if (playedCinematic) return;
  playedCinematic = true;
  encounterStarted_ = true;
  encounterRoutine = StartRoutine(Encounter());
}

eng::Routine ReindeerKingAI::Encounter() {
  CameraManager* cm = CameraManager::Instance();
  if (!cm) co_return;
  cm->EnableCinematicVcam(true);
  float t = 0;
  while (t < kSceneTime && !HealthManager::IsPlayerDead()) {
    eng::Object* player = Target();
    const eng::Camera* main = CameraManager::ViewCamera();
    eng::VirtualCamera* vcam = cm->waitVCam.get();
    if (player && main && vcam) {
      const Vec3 king = Position();
      const eng::Quat look = eng::LookRotation(king + eng::kVec3Up * kLookHeight - main->transform().position());
      // In the frame of the look direction: one unit right, one up and three back from the player.
      Vec3 p = player->transform().position() + look * Vec3(1, 1, -3);
      // Keeps the camera from dropping below the king's centre when the view looks steeply up.
      p.y = std::max(p.y, king.y);
      cm->SetCinematicVCamTransform(p, look * eng::AngleAxis(kRoll, eng::kVec3Forward));
      // Narrows the view from 60 towards 50 degrees over the two seconds.
      vcam->fieldOfView = 60 - kZoomRate * t;
    }
    t += eng::Time::deltaTime();
    co_await eng::EndOfFrame();
  }
  if (!HealthManager::IsPlayerDead()) EndCinematic();
}

void ReindeerKingAI::EndCinematic() {
  CameraManager* cm = CameraManager::Instance();
  if (!cm) return;
  cm->ForceMovePlayerCam();
  cm->EnableCinematicVcam(false);
  if (eng::VirtualCamera* vcam = cm->waitVCam.get()) vcam->fieldOfView = 60;
}

void ReindeerKingAI::HitByPlayer(bool jumpOnHead) {
  if (!jumpOnHead || dead) return;
  if (encounterStarted_) {
    // Stopped first, since a running scene would go on moving the camera and call EndCinematic
    // again.
    TWKUtils::TryStopRoutine(this, encounterRoutine);
    EndCinematic();
  }
  KillEnemy();
}
