/*
 * Keeps a third-person camera behind the player's head. Each step turns input or automatic
 * steering into targetRot, with yaw in x and pitch in y, eases currentRot and currentDistance
 * after their goals, and places the camera from those eased values. lastCameraMove decides who
 * steers: after a manual move the automatic part waits for kManualHold seconds. WallCheck comes
 * after the easing and may shorten the distance, so the next step eases outward again from the
 * shortened value. The result goes to the virtual camera if there is one, otherwise to the
 * transform.
 */
#include "game/camera/camera_controller.h"

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/twk_input.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(CameraController) {
  t.field("player", &CameraController::player)
      .field("wallCheckLayers", &CameraController::wallCheckLayers)
      .field("overrideFOV", &CameraController::overrideFOV);
  t.state("targetRot", &CameraController::targetRot)
      .state("currentRot", &CameraController::currentRot)
      .state("currentDistance", &CameraController::currentDistance)
      .state("tilt", &CameraController::tilt)
      .state("lastCameraMove", &CameraController::lastCameraMove);
  t.method("GotoStartPos", &CameraController::GotoStartPos)
      .method("CenterCamera", &CameraController::CenterCamera)
      .method("SetHorizontalRotation", &CameraController::SetHorizontalRotation)
      .method("StopDrag", &CameraController::StopDrag)
      .method("ZoomKick", &CameraController::ZoomKick)
      .method("SetFov", &CameraController::SetFov)
      .method("TogglePauseParticles", &CameraController::TogglePauseParticles)
      .method("SetFogEnabled", &CameraController::SetFogEnabled);
}

// The initialiser runs during static initialisation, which registers both settings without an
// instance; the bool exists only to make that happen.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("CameraController", "cameraDragSensitivity", &CameraController::cameraDragSensitivity);
  eng::RegisterStatic("CameraController", "invertCamera", &CameraController::invertCamera);
  return true;
}();

namespace {

constexpr float kMinPitch = -30.0f;
constexpr float kMaxPitch = 70.0f;
// Compared with a squared length, so a look movement counts as manual above about 0.245 in one
// step.
constexpr float kManualMoveSq = 0.06f;
constexpr float kWallCheckRadius = 0.15f;

// ---- what the camera reads of the player ----

eng::Object* ScenePlayer() {
  PlayerController* p = PlayerController::instance.get();
  return p ? &p->object() : nullptr;
}

bool PlayerInVehicle() {
  PlayerController* p = PlayerController::instance.get();
  return p && p->inVehicle;
}

eng::Vec3 PlayerDir() {
  PlayerController* p = PlayerController::instance.get();
  return p ? p->dir : eng::Vec3(0.0f);
}

// The zero box stands for "no water": it must not hold a camera that sits at the origin.
bool CameraUnderWater(const eng::Vec3& p) {
  const eng::Bounds& b = PlayerController::waterBounds;
  if (b.extents == eng::Vec3(0.0f)) return false;
  return b.Contains(p);
}

// The clamp keeps a long frame from overshooting: rate 8 with a frame of 0.2 s would give 1.6 and
// is held at 1.
float Fraction(float rate, float dt) { return eng::Clamp01(rate * dt); }

}  // namespace

// A player that is already set is kept. LateUpdate calls this every time, so one that appears
// later is still picked up.
eng::Object* CameraController::ResolvePlayer() {
  if (!player)
    if (eng::Object* p = ScenePlayer()) player = p;
  return player.get();
}

eng::Vec3 CameraController::GetPlayerHeadPos() const {
  eng::Object* p = player.get();
  return (p ? p->transform().position() : eng::Vec3(0.0f)) + eng::Vec3(0.0f, kHeadHeight, 0.0f);
}

void CameraController::Awake() {
  startPos = transform().position();
  targetRot = eng::Vec2(transform().eulerAngles().y, kDefaultPitch);
  currentRot = targetRot;
  vCam = GetComponent<eng::VirtualCamera>();
  // Taken at creation already: the rig's special cameras may be switched on before the first
  // frame (a cinematic at scene start, a zone the player spawns in).
  ResolvePlayer();
}

void CameraController::Start() { ResolvePlayer(); }

void CameraController::LateUpdate() {
  // Leaves the camera untouched while the game is stopped or nearly so.
  if (eng::Time::timeScale() < 0.1f) return;
  ResolvePlayer();
  const float dt = eng::Time::deltaTime();
  CameraStep(dt);

  if (eng::VirtualCamera* v = vCam.get()) {
    // This is what ends a ZoomKick: the view eases back to the default, unless the player is in a
    // vehicle or overrideFOV is set.
    if (!PlayerInVehicle() && !overrideFOV && std::abs(v->fieldOfView - kDefaultFov) > 0.05f)
      v->fieldOfView = eng::Lerp(v->fieldOfView, kDefaultFov, Fraction(2.0f, dt));
  }
  if (GameManager* gm = GameManager::instance.get()) gm->ShowWaterFilter(CameraUnderWater(transform().position()));
}

void CameraController::CameraStep(float dt) {
  // The yaw before this step, kept for working out the tilt further down.
  const float y0 = targetRot.x;
  const double now = eng::Time::time();

  eng::Vec3 motion = PlayerDir();
  bool riding = false;
  if (PlayerInVehicle() && player && player->parent()) {
    motion = eng::Vec3(0.0f);
    // The rider is a child of the vehicle, so the speed is read from the body at the root; without
    // one the motion counts as zero.
    if (auto* body = player->root()->GetComponent<eng::Rigidbody>()) motion = body->velocity();
    riding = true;
  }
  // Stick input is a rate and needs the frame time; the touch drag is added as it is, without that
  // scaling.
  const eng::Vec2 look = TWKInput::cameraInput * (150.0f * dt) + TWKInput::touchCameraDrag;
  const float speed = std::sqrt(motion.x * motion.x + motion.z * motion.z);

  if (glm::dot(look, look) > kManualMoveSq) {
    lastCameraMove = static_cast<float>(now);
    disableTilt = true;
    const float k = cameraDragSensitivity * (invertCamera ? -1.0f : 1.0f);
    targetRot.x += k * look.x;
    targetRot.y = eng::Clamp(targetRot.y - k * look.y, kMinPitch, kMaxPitch);
  } else if (now >= static_cast<double>(lastCameraMove) + kManualHold) {
    // Left alone under a low ceiling, where WallCheck has set the pitch to 0 and this line would
    // undo it.
    if (!disableTargetY) targetRot.y = kDefaultPitch;
    if (riding) {
      vehicleCameraAngle = eng::Lerp(vehicleCameraAngle, TWKInput::vehicleDir().x, Fraction(2.0f, dt));
      const float len = glm::length(motion);
      const eng::Vec3 n = len > 0.00001f ? motion / len : eng::Vec3(0.0f);
      // The second term swings the view toward the direction of travel and fades to nothing once
      // the camera looks along it.
      targetRot.x += dt * (speed * vehicleCameraAngle * 12.0f + speed * glm::dot(transform().right(), n) * 24.0f);
    } else if (std::abs(TWKInput::moveInput().x) > 0.1f && player) {
      const float d = -glm::dot(transform().forward(), player->transform().right());
      // Squaring d while keeping its sign makes small angles turn gently: at speed 6, a d of 1
      // turns 90 degrees per second and 0.5 only 22.5.
      targetRot.x += dt * speed * d * d * eng::Sign(d) * 15.0f;
    }
  }

  if (TWKInput::centerCamera) CenterCamera();
  // A held touch keeps renewing the manual hold, even when the finger doesn't move.
  if (TWKInput::holdTouchCameraDrag) lastCameraMove = static_cast<float>(now);

  currentRot = eng::Lerp(currentRot, targetRot, Fraction(8.0f, dt));

  // ln(0) is -inf: standing still gives the minimum.
  float want = speed > 0.0f ? std::log(speed) * (riding ? 1.0f : 3.0f) : 0.0f;
  // On foot, speed 10 gives 3 * ln 10, about 6.9 units; below about 5.3 the minimum of 5 applies,
  // and speed 30 already reaches the limit of 10.
  want = eng::Clamp(want, 5.0f, riding ? 6.0f : 10.0f);
  currentDistance = eng::Lerp(currentDistance, want, Fraction(3.0f, dt));

  if (!disableTilt) {
    // Avoids a division by zero on a frame that takes no time.
    const float f = dt == 0.0f ? 1.0f : dt;
    // Leans against the turn in proportion to its speed: a yaw growing by 100 degrees per second
    // aims at a tilt of -3.
    tilt = eng::Lerp(tilt, (y0 - targetRot.x) / f * 0.03f, Fraction(8.0f, dt));
  }
  // The flag holds for one step only. It keeps the sudden yaw changes of a manual move or
  // CenterCamera from becoming a jolt of tilt.
  disableTilt = false;

  const eng::Vec3 pos = GetFreeCamTargetPos();
  const eng::Quat rot = GetFreeCamTargetRot();
  if (vCam) vCam->ForceCameraPosition(pos, rot);
  else transform().SetPositionAndRotation(pos, rot);
}

// More than a getter: the wall check can change currentDistance, the target pitch and
// disableTargetY, so each call affects later steps.
eng::Vec3 CameraController::GetFreeCamTargetPos() {
  WallCheck();
  return GetPlayerHeadPos() + eng::Euler(currentRot.y, currentRot.x, 0.0f) * eng::Vec3(0.0f, 0.0f, -currentDistance);
}

eng::Quat CameraController::GetFreeCamTargetRot() const { return eng::Euler(currentRot.y, currentRot.x, tilt); }

void CameraController::WallCheck() {
  disableTargetY = false;
  const eng::Vec3 head = GetPlayerHeadPos();
  if (eng::Physics::Raycast(head, eng::kVec3Up, 1.0f, wallCheckLayers)) {
    disableTargetY = true;
    targetRot.y = 0.0f;
  }
  const eng::Vec3 back = eng::Euler(currentRot.y, currentRot.x, 0.0f) * eng::Vec3(0.0f, 0.0f, -1.0f);
  eng::RaycastHit hit;
  // A hit pulls the camera in at once, without easing, so that it isn't left behind the wall; only
  // the way back out is gradual.
  if (eng::Physics::SphereCast(head, kWallCheckRadius, back, hit, currentDistance, wallCheckLayers,
                               eng::QueryTriggers::Ignore))
    currentDistance = hit.distance;
}

void CameraController::SetCameraPos(const eng::Vec3& newPos) {
  lastCameraMove = -10.0f;
  const eng::Vec3 head = GetPlayerHeadPos();
  const eng::Quat rot = eng::LookRotation(head - newPos, eng::kVec3Up);
  if (vCam) vCam->ForceCameraPosition(newPos, rot);
  else transform().SetPositionAndRotation(newPos, rot);
  currentDistance = glm::length(head - newPos);
  const eng::Vec3 e = eng::EulerAngles(rot);
  // Euler angles may come as 0 to 360: 350 has to become -10 first, or the clamp would turn a
  // slight upward look into 70.
  const float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
  targetRot = eng::Vec2(e.y, eng::Clamp(pitch, kMinPitch, kMaxPitch));
  currentRot = targetRot;
}

// Uses only the direction from newPos to the head; the distance is left as it is and the pitch
// goes to the default. The camera itself moves at the next step.
void CameraController::SetCameraPosNormalized(const eng::Vec3& newPos) {
  const eng::Vec3 to = GetPlayerHeadPos() - newPos;
  targetRot = eng::Vec2(eng::Repeat(eng::Yaw(to), 360.0f), kDefaultPitch);
  tilt = 0.0f;
  currentRot = targetRot;
}

void CameraController::GotoStartPos() { SetCameraPos(startPos); }

void CameraController::UnwrapCurrentYaw() {
  // Both into [0, 360) first: a negative remainder would leave up to 540 degrees between them,
  // which one turn of 360 cannot bring within 180.
  targetRot.x = eng::Repeat(targetRot.x, 360.0f);
  currentRot.x = eng::Repeat(currentRot.x, 360.0f);
  // With the target at 10 and the current yaw at 350, the current one becomes -10, so the easing
  // covers 20 degrees instead of swinging back through 340.
  if (currentRot.x - targetRot.x > 180.0f) currentRot.x -= 360.0f;
  else if (targetRot.x - currentRot.x > 180.0f) currentRot.x += 360.0f;
}

void CameraController::CenterCamera() {
  disableTilt = true;
  targetRot.x = player ? player->transform().eulerAngles().y : targetRot.x;
  UnwrapCurrentYaw();
  targetRot.y = kDefaultPitch;
  // Clears the request; left set, it would recentre the camera on every step.
  TWKInput::centerCamera = false;
}

void CameraController::SetHorizontalRotation(float newRot) {
  targetRot.x = newRot;
  UnwrapCurrentYaw();
}

// Counts as a manual move, which keeps the automatic steering from replacing the given angles at
// once. They are taken as they are, without the pitch limits.
void CameraController::SetTargetRot(const eng::Vec2& rot) {
  targetRot = rot;
  lastCameraMove = static_cast<float>(eng::Time::time());
}

void CameraController::StopDrag() { lastCameraMove = -10.0f; }

// Starts from the default and not from the current value, so repeated kicks don't add up.
void CameraController::ZoomKick(float offset) { SetFov(kDefaultFov + offset); }

float CameraController::GetFov() const { return vCam ? vCam->fieldOfView : kDefaultFov; }

void CameraController::SetFov(float fov) {
  if (vCam) vCam->fieldOfView = fov;
}

void CameraController::TogglePauseParticles(bool enable) {
  eng::Camera* cam = CameraManager::ViewCamera();
  if (cam && cam->object().childCount() > 0) cam->object().child(0)->SetActive(enable);
}

bool CameraController::IsPlayerTooClose() const {
  eng::Camera* cam = CameraManager::ViewCamera();
  if (!cam) return false;
  const eng::Vec3 d = cam->transform().position() - GetPlayerHeadPos();
  // Squared distance again: the limit is about 1.22 units from the head.
  return glm::dot(d, d) < 1.5f;
}

void CameraController::SetFogEnabled(bool enable) { eng::RenderSettings::Get().fog = enable; }
