/*
 * Measures the companion's distance from the gravity centre every frame and answers a fall in one
 * of two ways, chosen by _pilarPhaseReached. Activate wakes the enemy holder with the short anger
 * range, StartPilarPhase raises the flag and widens the range, and EndPilarPhase clears the flag,
 * destroys the holder and moves the companion on. Update relies on the centre and squared radii
 * that Start stores.
 */
#include "game/hive/vureze_path_controller.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/camera/vureze_camera.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/cinematics/teleport_manager.h"
#include "game/enemies/enemy_base.h"
#include "game/hive/playable_vureze.h"

TWK_COMPONENT(VurezePathController) {
  t.field("vureze", &VurezePathController::vureze)
      .field("pilarPhaseStartPoint", &VurezePathController::pilarPhaseStartPoint)
      .field("pilarPhaseThresholdRadius", &VurezePathController::pilarPhaseThresholdRadius)
      .field("hiveSphereRadius", &VurezePathController::hiveSphereRadius)
      .field("finalPhaseStartPoint", &VurezePathController::finalPhaseStartPoint)
      .field("enemyHolder", &VurezePathController::enemyHolder);
  t.state("_pilarPhaseReached", &VurezePathController::_pilarPhaseReached);
  t.method("Activate", &VurezePathController::Activate)
      .method("StartPilarPhase", &VurezePathController::StartPilarPhase)
      .method("EndPilarPhase", &VurezePathController::EndPilarPhase)
      .method("KillAllEnemiesOnPath", &VurezePathController::KillAllEnemiesOnPath)
      .method("SetEnemiesRange", &VurezePathController::SetEnemiesRange)
      .method("TeleportToPilarPhaseStart", &VurezePathController::TeleportToPilarPhaseStart);
}

void VurezePathController::Start() {
  if (PlayableVureze* v = PlayableVureze::Instance()) {
    if (!vureze) vureze = &v->object();
    // Copied once, so a gravity source that moves later is not followed.
    _gravitySourcePosition = v->gravitySourcePosition;
  }
  // Squares let Update compare with a dot product and skip the square root: 70 becomes 4900, 90
  // becomes 8100. A radius changed after Start has no effect until its square is computed again.
  pilarPhaseThresholdRadiusSqr = pilarPhaseThresholdRadius * pilarPhaseThresholdRadius;
  hiveSphereRadiusSqr = hiveSphereRadius * hiveSphereRadius;
  if (eng::Object* e = enemyHolder.get()) e->SetActive(false);
}

void VurezePathController::Activate() {
  if (eng::Object* e = enemyHolder.get()) e->SetActive(true);
  SetEnemiesRange(kSphereRunRange);
}

void VurezePathController::SetEnemiesRange(float range) {
  eng::Object* holder = enemyHolder.get();
  PlayableVureze* v = PlayableVureze::Instance();
  if (!holder) return;
  eng::Transform* head = v ? v->GetHeadTransform() : nullptr;
  // Looks at direct children only. Without a companion the range is still set and the target is
  // left as it was.
  for (int i = 0; i < holder->childCount(); ++i) {
    EnemyBase* enemy = holder->child(i)->GetComponent<EnemyBase>();
    if (!enemy) continue;
    if (head) enemy->SetTarget(&head->object());
    enemy->SetRange(range);
  }
}

void VurezePathController::Update() {
  PlayableVureze* v = PlayableVureze::Instance();
  // A companion not yet played cannot fall: a hidden one outside the sphere would cost the bear
  // its hearts.
  if (!v || !vureze || !v->_activated) return;
  if (CinematicManager* cm = CinematicManager::instance.get(); cm && cm->isRunning) return;
  const eng::Vec3 offset = v->transform().position() - _gravitySourcePosition;
  const float d = glm::dot(offset, offset);
  // The pillar test goes first and has the smaller default radius. At 75 units d is 5625: above
  // 4900, so the pillar phase wipes back, yet below 8100, so the sphere run lets it pass.
  if (_pilarPhaseReached && d > pilarPhaseThresholdRadiusSqr) TeleportToPilarPhaseStart();
  else if (d > hiveSphereRadiusSqr) v->FellInHole();
}

void VurezePathController::TeleportToPilarPhaseStart() {
  TeleportManager* wipe = TeleportManager::Instance();
  // Update asks again each frame the companion is out of bounds, so requests during a running wipe
  // are dropped.
  if (!wipe || wipe->IsTeleporting()) return;
  // The callback runs later, when this component may be gone; the handle then tests false, where a
  // raw pointer would dangle.
  eng::Handle<VurezePathController> self(this);
  wipe->TeleportPlayer(TeleportParameters([self] {
    if (self) self->OnVurezeTeleported();
  }));
}

void VurezePathController::OnVurezeTeleported() {
  PlayableVureze* v = PlayableVureze::Instance();
  eng::Object* start = pilarPhaseStartPoint.get();
  if (!v || !start) return;
  const eng::Quat rot = start->transform().rotation();
  v->SetPositionAndRotation(start->transform().position(), rot);
  v->SetGravityRotation(rot);
  if (VurezeCamera* cam = v->cameraScript.get()) cam->SetTargetRot({kTeleportYaw, kTeleportPitch});
}

void VurezePathController::StartPilarPhase() {
  _pilarPhaseReached = true;
  SetEnemiesRange(kPillarRange);
}

void VurezePathController::EndPilarPhase() {
  // Puts Update back on the wider sphere test. The enemies go even if the companion or the marker
  // is missing; only the move is skipped.
  _pilarPhaseReached = false;
  KillAllEnemiesOnPath();
  PlayableVureze* v = PlayableVureze::Instance();
  eng::Object* start = finalPhaseStartPoint.get();
  if (v && start) v->SetPositionAndRotation(start->transform().position(), start->transform().rotation());
}

void VurezePathController::KillAllEnemiesOnPath() {
  if (eng::Object* e = enemyHolder.get()) eng::World().Destroy(e);
  // With the handle empty, later calls to Activate or SetEnemiesRange find no holder and do
  // nothing to it.
  enemyHolder.reset();
}
