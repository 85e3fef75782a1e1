/*
 * Switches the rig's virtual cameras on and off by priority and leaves the choice of view to the
 * brain on the main camera. The switching methods go through one helper and then reset the shake,
 * so a running shake ends whenever a special camera is turned on or off. Waking resolves the brain
 * and the free camera's controller first, because later calls work through those two handles, and
 * hooks up the pause, death and revival events last. The player is found through the free camera's
 * controller, so the fixed, focus and death cameras use the same followed object as the free one.
 */
#include "game/camera/camera_manager.h"

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/camera/camera_controller.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(CameraManager) {
  t.single();
  t.field("mainCamera", &CameraManager::mainCamera)
      .field("playerVCam", &CameraManager::playerVCam)
      .field("waitVCam", &CameraManager::waitVCam)
      .field("fixedVCam", &CameraManager::fixedVCam)
      .field("focusVCam", &CameraManager::focusVCam)
      .field("deathVCam", &CameraManager::deathVCam)
      .field("defaultFarClipPlane", &CameraManager::defaultFarClipPlane);
  t.method("ResetCameras", &CameraManager::ResetCameras)
      .method("EnableCinematicVcam", &CameraManager::EnableCinematicVcam)
      .method("EnableFixedVcam", &CameraManager::EnableFixedVcam)
      .method("EnableDeathCam", &CameraManager::EnableDeathCam)
      .method("ForceMovePlayerCam", &CameraManager::ForceMovePlayerCam)
      .method("SetFarClipPlane", &CameraManager::SetFarClipPlane)
      .method("EnableSmoothTransition", &CameraManager::EnableSmoothTransition)
      .method("SetTransitionSmoothing", &CameraManager::SetTransitionSmoothing)
      .method("ResetCameraShake", &CameraManager::ResetCameraShake);
}

namespace {

// Off means priority 0 and the object deactivated, so that only the cameras switched on compete.
void Switch(eng::VirtualCamera* v, bool on, int priority) {
  // Null is accepted, so callers can pass an unset handle of the rig straight in.
  if (!v) return;
  v->object().SetActive(on);
  v->priority = on ? priority : 0;
}

void ZeroNoise(eng::VirtualCamera* v) {
  if (auto* n = CameraManager::GetNoiseComponent(v)) n->amplitudeGain = 0.0f;
}

}  // namespace

eng::Camera* CameraManager::Cam() {
  CameraManager* m = Instance();
  return m ? m->mainCamera.get() : nullptr;
}

eng::Camera* CameraManager::ViewCamera() {
  eng::Camera* cam = Cam();
  return cam ? cam : eng::Camera::main();
}

void CameraManager::AwakeAfterSingleton() {
  if (mainCamera) brain = mainCamera->GetComponent<eng::CameraBrain>();
  if (playerVCam) playerCameraController = playerVCam->GetComponent<CameraController>();
  if (!mainCamera || !brain || !playerVCam || !playerCameraController)
    eng::log::Error("CameraManager '{}': the rig lacks its main camera, brain or free camera", object().name());
  // Puts the special cameras into their off state whatever the scene had set, once the handles
  // above are filled.
  ResetCameras();
  ListenToGame();
}

void CameraManager::ListenToGame() {
  GameManager::onPauseChanged.Listen(*this, [this](bool paused) {
    // Each instance listens for itself, so one that is not the registered singleton has to ignore
    // the event.
    if (Instance() != this) return;
    if (CameraController* cam = playerCameraController.get()) cam->TogglePauseParticles(paused);
  });
  GameManager::onPlayerDeath.Listen(*this, [this] {
    if (Instance() == this) EnableDeathCam(true);
  });
  GameManager::onPlayerRevived.Listen(*this, [this] {
    if (Instance() == this) EnableDeathCam(false);
  });
}

void CameraManager::Start() { SetFarClipPlane(defaultFarClipPlane); }

eng::Transform* CameraManager::PlayerTransform() const {
  CameraController* c = playerCameraController.get();
  eng::Object* p = c ? c->ResolvePlayer() : nullptr;
  return p ? &p->transform() : nullptr;
}

void CameraManager::ResetCameras() {
  EnableCinematicVcam(false);
  SetFixedCamTarget(nullptr);
  SetFocusCamTarget(nullptr);
  EnableDeathCam(false);
  ResetCameraShake();
}

void CameraManager::EnableCinematicVcam(bool enable) {
  Switch(waitVCam.get(), enable, kCinematicPriority);
  ResetCameraShake();
}

void CameraManager::SetCinematicVCamTransform(const eng::Vec3& position, const eng::Vec3& eulerDegrees) {
  SetCinematicVCamTransform(position, eng::Euler(eulerDegrees));
}

void CameraManager::SetCinematicVCamTransform(const eng::Vec3& position, const eng::Quat& rotation) {
  if (waitVCam) waitVCam->transform().SetPositionAndRotation(position, rotation);
}

void CameraManager::SetCinematicVCamTransform(const eng::Transform& t) {
  SetCinematicVCamTransform(t.position(), t.rotation());
}

void CameraManager::SetFixedCamTarget(eng::Transform* target) {
  if (eng::VirtualCamera* v = fixedVCam.get()) {
    Switch(v, target != nullptr, kFixedPriority);
    // Set for null too, so a camera switched off does not keep its old target.
    v->setLookAt(target);
  }
  ResetCameraShake();
}

// Without a player the target is null, so even a call with true leaves the fixed camera off.
void CameraManager::EnableFixedVcam(bool enable) { SetFixedCamTarget(enable ? PlayerTransform() : nullptr); }

void CameraManager::SetFixedVCamPosition(const eng::Vec3& position) {
  if (fixedVCam) fixedVCam->transform().setPosition(position);
}

void CameraManager::SetFocusCamTarget(eng::Transform* target) {
  if (eng::VirtualCamera* v = focusVCam.get()) {
    Switch(v, target != nullptr, kFocusPriority);
    // Follow and look-at differ here: the camera travels with the player but faces the target.
    v->setFollow(target ? PlayerTransform() : nullptr);
    v->setLookAt(target);
  }
  ResetCameraShake();
}

void CameraManager::EnableDeathCam(bool enable) {
  if (eng::VirtualCamera* v = deathVCam.get()) {
    Switch(v, enable, kDeathPriority);
    if (enable) {
      // The angle is taken once, at the moment of enabling; this class does not update it as the
      // player moves or turns afterwards.
      v->transform().setRotation(DeathCameraRotation());
      v->setFollow(PlayerTransform());
    }
  }
  ResetCameraShake();
}

eng::Quat CameraManager::DeathCameraRotation() const {
  eng::Transform* p = PlayerTransform();
  if (!p) return eng::kQuatIdentity;
  const eng::Vec3 pos = p->position();
  // The offset turns with the player. Unrotated at (10, 0, 5), `from` is (13, 3, 8) and the view
  // direction (-3, -3, -3), which looks down at about 35 degrees.
  const eng::Vec3 from = pos + p->rotation() * eng::Vec3(3.0f, 3.0f, 3.0f);
  return eng::LookRotation(pos - from, eng::kVec3Up);
}

void CameraManager::ForceMovePlayerCam() {
  CameraController* c = playerCameraController.get();
  if (!c || !c->ResolvePlayer() || !mainCamera) return;
  // Uses the main camera's position, which is what the screen shows now, so call this before the
  // special camera is switched off.
  c->SetCameraPosNormalized(mainCamera->transform().position());
}

void CameraManager::SetFarClipPlane(float distance) {
  for (eng::VirtualCamera* v : {playerVCam.get(), waitVCam.get(), fixedVCam.get(), focusVCam.get()})
    if (v) v->farClipPlane = distance;
}

void CameraManager::EnableSmoothTransition(bool enable) { SetTransitionSmoothing(enable ? kSmoothBlend : 0.0f); }

void CameraManager::SetTransitionSmoothing(float duration) {
  if (brain) brain->defaultBlend = duration;
}

void CameraManager::ShakeScreen(float amplitude, float duration) {
  // The old routine is stopped first; otherwise two shakes could write the same gain in one frame.
  StopRoutine(shake_);
  shake_.reset();
  // The camera live at the moment of the call; the brain picks it after the frame, so before its
  // first pick the rule's own choice stands in.
  eng::VirtualCamera* live = brain ? brain->activeVirtualCamera() : nullptr;
  if (!live)
    if (auto* cs = eng::CameraSystem::Get()) live = cs->PickLive();
  // Rigs whose cameras carry no noise (a companion or studio camera) are simply not shaken.
  eng::CameraNoise* noise = GetNoiseComponent(live);
  if (!noise) return;
  shake_ = StartRoutine(Shake(noise, amplitude * 4.0f, duration));
}

eng::Routine CameraManager::Shake(eng::Handle<eng::CameraNoise> noise, float amplitude, float duration) {
  float t = duration;
  // The gain falls linearly with the time left: ShakeScreen(0.5, 2) arrives here as amplitude 2,
  // so the gain starts at 2 and is 1 with one second left. A zero or negative duration never
  // enters the loop, which also keeps the division below from dividing by zero.
  while (t > 0.0f) {
    // Checked again after every wait, since the camera may be destroyed between frames.
    if (!noise) co_return;
    noise->amplitudeGain = amplitude * t / duration;
    t -= eng::Time::deltaTime();
    co_await eng::EndOfFrame();
  }
}

void CameraManager::ResetCameraShake() {
  StopRoutine(shake_);
  shake_.reset();
  // Stopping the routine leaves the gain at the last value it wrote, so it has to be zeroed here
  // as well.
  for (eng::VirtualCamera* v : {playerVCam.get(), waitVCam.get(), fixedVCam.get(), focusVCam.get()}) ZeroNoise(v);
}

eng::CameraNoise* CameraManager::GetNoiseComponent(eng::VirtualCamera* vcam) {
  return vcam ? vcam->GetComponent<eng::CameraNoise>() : nullptr;
}
