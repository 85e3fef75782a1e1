/*
 * Runs a drivable car: it takes the player in and out, pushes the rigidbody with forces from the
 * driver's input, and poses wheels, frame, sound and smoke to match. FixedUpdate does the physics
 * in a fixed order, each step using the grounded, braking and direction values left by the ones
 * before it. Update then shows the result and handles leaving the car. Trigger contacts start a
 * ride, collect items, hit enemies and raise inLooping, which FixedUpdate reads and clears again.
 * EnterVehicle and ExitVehicle mirror each other, so a setting changed in one needs its
 * counterpart in the other.
 */
#include "game/player/vehicle_controller.h"

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"
#include "game/level/vehicle_spawner.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;

TWK_COMPONENT(VehicleController) {
  t.field("acceleration", &VehicleController::acceleration);
  t.field("maxSpeed", &VehicleController::maxSpeed);
  t.field("steer", &VehicleController::steer);
  t.field("frame", &VehicleController::frame);
  t.field("wheelFL", &VehicleController::wheelFL);
  t.field("wheelFR", &VehicleController::wheelFR);
  t.field("wheelRL", &VehicleController::wheelRL);
  t.field("wheelRR", &VehicleController::wheelRR);
  t.field("handle", &VehicleController::handle);
  t.field("antiSlideColliders", &VehicleController::antiSlideColliders);
  t.field("windAudio", &VehicleController::windAudio);
  t.field("groundedLayers", &VehicleController::groundedLayers);
  t.field("brakeLights", &VehicleController::brakeLights);
  t.field("skidParticles", &VehicleController::skidParticles);
  t.state("isGrounded", &VehicleController::isGrounded);
  t.state("wheelsRot", &VehicleController::wheelsRot);
  t.state("antiSlideActive", &VehicleController::antiSlideActive);
  t.state("playerInVehicle", &VehicleController::playerInVehicle);
  t.state("nextVehicleExit", &VehicleController::nextVehicleExit);
  t.state("lastGroundedTime", &VehicleController::lastGroundedTime);
  t.state("lastVelocity", &VehicleController::lastVelocity);
  t.state("input", &VehicleController::input);
  t.state("inLooping", &VehicleController::inLooping);
  t.state("lastInLooping", &VehicleController::lastInLooping);
  t.state("lastSuspensionDir", &VehicleController::lastSuspensionDir);
  t.state("braking", &VehicleController::braking);
  t.method("EnterVehicle", &VehicleController::EnterVehicle);
  t.method("ExitVehicle", &VehicleController::ExitVehicle);
  t.method("SetLoopingCamera", &VehicleController::SetLoopingCamera);
  t.method("ToggleAntiSlide", &VehicleController::ToggleAntiSlide);
}

// gyroControls belongs to the class, not to an object, so it is registered apart from the table
// above, once at program start.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("VehicleController", "gyroControls", &VehicleController::gyroControls);
  return true;
}();

namespace {

float Now() { return static_cast<float>(eng::Time::time()); }

bool CinematicRunning() {
  CinematicManager* c = CinematicManager::instance.get();
  return c && c->isRunning;
}

void SetFreeCameraFov(float fov) {
  CameraManager* cm = CameraManager::Instance();
  if (CameraController* c = cm ? cm->playerCameraController.get() : nullptr) c->SetFov(fov);
}

}  // namespace

// Falls in a straight line from MAXGRIP at rest to MINGRIP at top speed, so half speed gives the
// middle value. A top speed of 0 counts as full speed, which avoids the division.
float VehicleController::Grip(float speed, float top) {
  const float t = top > 0 ? std::clamp(speed / top, 0.0f, 1.0f) : 1.0f;
  return MAXGRIP - (MAXGRIP - MINGRIP) * t;
}

// Not clamped: a car pushed beyond its top speed, by a boost for example, widens the view further.
float VehicleController::DrivingFov(float speed, float top) {
  return top > 0 ? std::fabs(speed / top) * kSpeedFov + kBaseFov : kBaseFov;
}

void VehicleController::Start() {
  body = GetComponent<eng::Rigidbody>();
  // If several spheres are triggers, the last one found is kept; that one is switched off during a
  // ride.
  for (eng::SphereCollider* s : object().GetComponents<eng::SphereCollider>())
    if (s->isTrigger) enterTrigger = s;
  engineAudio = GetComponent<eng::AudioSource>();
  if (eng::AudioSource* a = engineAudio.get()) a->volume = 0.2f * GameManager::sfxVolume;
  if (eng::Rigidbody* b = body.get()) {
    b->maxAngularVelocity = kMaxAngularVelocity;
    // The parked settings; EnterVehicle raises them and ExitVehicle restores them.
    b->interpolation = eng::Interpolation::None;
    b->setCollisionDetection(eng::CollisionDetection::Discrete);
  }
  const eng::Handle<eng::Object>* wheels[] = {&wheelFL, &wheelFR, &wheelRL, &wheelRR};
  for (int i = 0; i < 4; ++i)
    if (eng::Object* w = wheels[i]->get()) wheelsStartPositions[i] = w->transform().localPosition();
  // Gathered once for GroundRay to ignore. Inactive ones are included because ToggleAntiSlide can
  // switch colliders on later.
  ownColliders_ = object().GetComponentsInChildren<eng::Collider>(true);
}

// ---- getting in and out -------------------------------------------------------------------------

void VehicleController::EnterVehicle() {
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  playerInVehicle = true;
  player->SetVehicle(&object());
  if (eng::AudioSource* w = windAudio.get()) w->Play();
  for (VehicleSpawner* s : eng::World().FindObjectsOfType<VehicleSpawner>()) s->vehicle = &object();
  // FixedUpdate switches the camera only when inLooping changes, so getting in when already inside
  // a loop has to do it here.
  if (inLooping || lastInLooping) SetLoopingCamera(true);
  if (eng::Rigidbody* b = body.get()) {
    // A driven car is watched closely and moves fast: interpolation smooths it between physics
    // steps, and continuous detection keeps it from passing through thin walls.
    b->interpolation = eng::Interpolation::Interpolate;
    b->setCollisionDetection(eng::CollisionDetection::Continuous);
  }
  if (eng::SphereCollider* t = enterTrigger.get()) t->setEnabled(false);
  // The player's attack starts the ride and Update leaves the car on attack, so the same press
  // could otherwise end it at once.
  TWKInput::SkipFrame();
}

void VehicleController::ExitVehicle() {
  // Several paths lead here, such as water, an enemy or a flip, and more than one can occur in the
  // same step; the later calls do nothing.
  if (!playerInVehicle) return;
  playerInVehicle = false;
  // Until this time OnTriggerEnter refuses a new ride.
  nextVehicleExit = Now() + kReenterDelay;
  PlayerController* player = PlayerController::instance.get();
  // The car lets go of the player first; the new position is set further down.
  if (player) player->SetVehicle(nullptr);
  TWKInput::setAttack(false);
  // Update poses the wheels only during a ride, so the last steering angle would otherwise stay on
  // the parked car.
  for (eng::Object* w : {wheelFL.get(), wheelFR.get()})
    if (w) w->transform().setLocalRotation(eng::kQuatIdentity);
  // DrivenStep widened the view with speed and no longer runs, so nothing else here would bring it
  // back.
  if (eng::Camera* cam = CameraManager::Cam()) cam->fieldOfView = kBaseFov;
  SetFreeCameraFov(kBaseFov);
  if (eng::AudioSource* w = windAudio.get()) w->Stop();

  const eng::Transform& tr = transform();
  // Along the car's own up, which in a loop points away from the track. For a car on its roof at
  // height 1 this would give -0.5, below the ground; the ray then finds the ground and world up
  // gives 2.5.
  Vec3 out = tr.up();
  if (inLooping || lastInLooping) {
    SetLoopingCamera(false);
  } else if (GroundRay(tr.position() + tr.up() * 0.5f, tr.up(), 2.0f)) {
    out = eng::kVec3Up;  // something over the roof: get out upward, beside it
  }
  if (player) player->SetPosition(tr.position() + out * 1.5f);

  if (eng::Rigidbody* b = body.get()) {
    b->interpolation = eng::Interpolation::None;
    b->setCollisionDetection(eng::CollisionDetection::Discrete);
  }
  if (eng::SphereCollider* t = enterTrigger.get()) t->setEnabled(true);
  braking = false;
  SetBrakeLights(false);
}

void VehicleController::SetLoopingCamera(bool active) {
  CameraManager* cm = CameraManager::Instance();
  if (!cm) return;
  // The player camera is moved before the cinematic one is switched off and the view returns to
  // it.
  if (!active) cm->ForceMovePlayerCam();
  cm->EnableCinematicVcam(active);
}

void VehicleController::ToggleAntiSlide(bool toggle) {
  // Called in each physics step, so the objects are touched only on a change.
  if (toggle == antiSlideActive) return;
  antiSlideActive = toggle;
  for (const auto& h : antiSlideColliders)
    if (eng::Object* o = h.get()) o->SetActive(toggle);
}

// ---- every frame --------------------------------------------------------------------------------

void VehicleController::Update() {
  const float dt = eng::Time::deltaTime();
  PlayerController* player = PlayerController::instance.get();
  if (playerInVehicle) {
    // Holds the rider one unit above the parent's origin, undoing any drift.
    if (player && player->transform().parent()) player->transform().setLocalPosition(Vec3(0, 1, 0));
    // Full input turns the front wheels 25 degrees, on top of their spin. They follow the smoothed
    // input, while the handle below follows the stick directly.
    if (eng::Object* w = wheelFL.get()) w->transform().setLocalEulerAngles(Vec3(wheelsRot, input.x * 25, 0));
    if (eng::Object* w = wheelFR.get()) w->transform().setLocalEulerAngles(Vec3(wheelsRot, input.x * 25, 0));
    if (eng::Object* w = wheelRL.get()) w->transform().setLocalEulerAngles(Vec3(wheelsRot, 0, 0));
    if (eng::Object* w = wheelRR.get()) w->transform().setLocalEulerAngles(Vec3(wheelsRot, 0, 0));
    if (eng::Object* h = handle.get()) h->transform().setLocalEulerAngles(Vec3(0, TWKInput::vehicleDir().x * 20, 0));
    // Both flags are set from the second step in a loop on, when FixedUpdate has already switched
    // the camera.
    if (inLooping && lastInLooping) UpdateLoopCamera(dt);
    if (TWKInput::attack() || transform().position().y < kFallHeight) ExitVehicle();
  }

  if (eng::AudioSource* a = engineAudio.get()) a->volume = 0.2f * GameManager::sfxVolume;
  // Acts only when the pause state changes, so the sources are not paused again in each frame.
  if (GameManager::pause != audioPaused) {
    audioPaused = GameManager::pause;
    for (eng::AudioSource* a : {engineAudio.get(), windAudio.get()}) {
      if (!a) continue;
      if (audioPaused) a->Pause();
      else a->UnPause();
    }
  }
}

void VehicleController::UpdateLoopCamera(float dt) {
  CameraManager* cm = CameraManager::Instance();
  eng::VirtualCamera* cam = cm ? cm->waitVCam.get() : nullptr;
  eng::Rigidbody* b = body.get();
  if (!cam || !b) return;
  const eng::Transform& ct = cam->transform();
  const Vec3 carPos = b->position();
  // Three units above and five behind in the car's own frame, so the camera goes upside down with
  // it.
  const Vec3 goal = carPos + b->rotation() * Vec3(0, 3, -5);
  // At 60 frames a second this covers a quarter of the gap per frame. The clamp makes a long frame
  // land on the goal instead of beyond it.
  const Vec3 pos = eng::Lerp(ct.position(), goal, std::clamp(dt * 15, 0.0f, 1.0f));
  const Vec3 look = carPos - pos;
  // With the camera almost on the car there is no direction to look in, so the old rotation is
  // kept.
  const eng::Quat want = glm::length(look) > 1e-4f ? eng::LookRotation(look, b->rotation() * eng::kVec3Up)
                                                  : ct.rotation();
  cm->SetCinematicVCamTransform(pos, eng::Slerp(ct.rotation(), want, std::min(dt * 4, 1.0f)));
}

// ---- every physics step -------------------------------------------------------------------------

bool VehicleController::GroundRay(const Vec3& origin, const Vec3& dir, float length, Vec3* normal) const {
  // The rays start close to the car's origin, so its own colliders would be hit first if they were
  // not ignored. The normal is written only on a hit.
  eng::RaycastHit hit;
  const bool found = eng::Physics::Raycast(origin, dir, hit, length, groundedLayers, eng::QueryTriggers::Ignore,
                                           eng::IgnoreSet(ownColliders_));
  if (found && normal) *normal = hit.normal;
  return found;
}

void VehicleController::FixedUpdate() {
  eng::Rigidbody* b = body.get();
  if (!b) return;
  const float dt = eng::Time::fixedDeltaTime();
  const eng::Transform& tr = transform();
  const Vec3 velocity = b->velocity();
  // Above a speed of 5 the car may be grounded at any tilt, as at the top of a loop; slower, it
  // must be within 60 degrees of upright. The ray reaches 0.25 below the car's origin.
  const float speed = glm::length(velocity);

  // 1-2. Grounded, and the down-force that keeps the wheels on the road.
  isGrounded = GroundRay(tr.position() + tr.up() * 0.5f, -tr.up(), 0.75f) &&
               (speed > 5 || glm::dot(tr.up(), eng::kVec3Up) > 0.5f);
  // Straight down in the world, not along the car, and five times stronger in the air, which
  // shortens jumps.
  b->AddForce(Vec3(0, isGrounded ? -5.0f : -25.0f, 0), eng::ForceMode::Acceleration);

  // 3. The driver's controls.
  directionSign = 1;
  // Cleared in each step because only DrivenStep sets it; a car without a driver is never braking.
  braking = false;
  if (playerInVehicle) DrivenStep(speed, isGrounded, dt);

  // 4. Ground contact: parking brake, grip, yaw damping, smoke.
  if (isGrounded) GroundedStep(speed, dt);
  else SetSmoke(0);

  // 5. Flipped over.
  UprightCheck();

  // 6-7. Engine pitch and wheel spin (locked while braking).
  if (eng::AudioSource* a = engineAudio.get())
    a->pitch = std::fabs(speed / maxSpeed) * (playerInVehicle ? std::fabs(input.y) : 0.0f) + 0.5f;
  // Wrapped at 360: from 350 a speed of 20 leads to 10, and in reverse 10 leads back to 350.
  if (!braking) wheelsRot = eng::Repeat(wheelsRot + speed * directionSign, 360.0f);

  // 8. Anti-slide colliders: on when parked, or when the driven car leans more than 40 degrees.
  ToggleAntiSlide(!playerInVehicle || glm::dot(tr.up(), eng::kVec3Up) < std::cos(40.0f * eng::kDeg2Rad));

  // 9. Loops: the loop trigger sets inLooping again in this step's notices.
  if (playerInVehicle && inLooping != lastInLooping) SetLoopingCamera(inLooping);
  // Copied before it is cleared. Once the car is out of the trigger nothing sets the flag again,
  // and the next step sees the change and returns the camera.
  lastInLooping = inLooping;
  inLooping = false;

  // 10-11.
  CalculateSuspensions();
  // Stored last, since the landing shake and the suspension compare against the previous step's
  // velocity.
  lastVelocity = b->velocity();
}

void VehicleController::DrivenStep(float speed, bool grounded, float dt) {
  eng::Rigidbody* b = body.get();
  const eng::Transform& tr = transform();
  const eng::Vec2 raw = TWKInput::vehicleDir();
  // Eases toward the stick by at most 6 per second: with steps of 0.02 s that is 0.12 each, nine
  // steps from rest to full.
  input = eng::MoveTowards(input, raw, std::clamp(6 * dt, 0.0f, 1.0f));
  // Up to a speed of 2 the car counts as going forward, so a slight roll backward does not flip
  // the steering.
  const float sign = speed > 2 ? (glm::dot(b->velocity(), tr.forward()) >= 0 ? 1.0f : -1.0f) : 1.0f;
  directionSign = sign;

  PlayerController* player = PlayerController::instance.get();
  if (PlayerAnimController* anim = player ? player->GetAnimController() : nullptr)
    anim->PlayAnimSmooth(input.y > -0.5f ? "player_drive" : "player_drive_r", 0.2f);

  // True when the stick points against the motion: forward with -1 gives 0, with -0.4 gives 0.6
  // and no braking. Pulling back at rest counts as braking too, until the car reverses faster than
  // 2 and the sign flips.
  braking = std::fabs(raw.y + sign) < 0.5f;
  const float now = Now();
  if (grounded) {
    float factor = acceleration;
    if (sign < 0 && !braking) factor *= 0.5f;
    if (braking) factor *= 2;
    // Braking works at any speed. Otherwise the push ends at maxSpeed forward and at a quarter of
    // it in reverse, for example 20 and 5.
    if (braking || (sign > 0 && speed < maxSpeed) || (sign < 0 && speed < maxSpeed * 0.25f))
      b->AddForce(tr.forward() * input.y * factor, eng::ForceMode::Acceleration);
    // The sign swaps the turn in reverse, as in a real car; at a speed of 1 or less it cannot turn
    // on the spot.
    if (speed > 1) b->AddRelativeTorque(Vec3(0, input.x * sign * steer, 0), eng::ForceMode::Acceleration);
    // With the pedals released, a drag of a fifth of the speed lets the car roll out.
    if (std::fabs(input.y) < 0.1f) b->AddForce(tr.forward() * sign * speed * -0.2f, eng::ForceMode::Acceleration);
    const float fall = -lastVelocity.y;
    // Needs lastGroundedTime from before this step, so DrivenStep must run ahead of GroundedStep,
    // which renews it. A fall of 20 after more than 0.2 s in the air shakes at 0.4; from 50 on it
    // stays at 1.
    if (now - lastGroundedTime > 0.2f && fall > 10)
      if (CameraManager* cm = CameraManager::Instance()) cm->ShakeScreen(std::clamp(fall * 0.02f, 0.0f, 1.0f), 0.6f);
    SetBrakeLights(braking);
  } else if (now - lastGroundedTime > 0.5f) {
    // After half a second in the air the stick pitches and rolls the car about its own axes;
    // shorter hops are left alone.
    b->AddTorque(tr.rotation() * Vec3(input.y * 2.5f, 0, input.x * -2.5f), eng::ForceMode::Acceleration);
  }

  const float ratio = speed / maxSpeed;
  // Squared, so half the top speed gives a quarter of the wind.
  if (eng::AudioSource* w = windAudio.get()) w->volume = ratio * ratio * 0.3f * GameManager::sfxVolume;
  SetFreeCameraFov(DrivingFov(speed, maxSpeed));
  if (player && player->transform().parent()) player->transform().setLocalEulerAngles(Vec3(input.y * 10, 0, 0));
}

void VehicleController::GroundedStep(float speed, float /*dt*/) {
  eng::Rigidbody* b = body.get();
  const eng::Transform& tr = transform();
  // A parked car stops at once: the whole velocity goes, not a fraction of it per step.
  if (!playerInVehicle) b->AddForce(-b->velocity(), eng::ForceMode::VelocityChange);
  const Vec3 right = tr.right();
  const float sideways = glm::dot(b->velocity(), right);
  // Pushes against the sideways slide alone, leaving forward motion free. Braking keeps a tenth of
  // the grip, which lets the car drift.
  b->AddForce(right * -sideways * Grip(speed, maxSpeed) * (braking ? 0.1f : 1.0f), eng::ForceMode::Acceleration);
  b->AddTorque(Vec3(0, -5 * b->angularVelocity().y, 0), eng::ForceMode::Acceleration);
  // Without braking, smoke needs a sideways speed above 1; braking gives at least 10.
  const float k = (braking ? 10.0f : 0.0f) + (braking ? 5.0f : 2.0f) * std::fabs(sideways);
  SetSmoke(k > 2 ? k : 0);
  lastGroundedTime = Now();
}

void VehicleController::UprightCheck() {
  const eng::Transform& tr = transform();
  // When the car lies on its roof, its up vector points at the ground.
  if (!GroundRay(tr.position() + tr.up() * 0.5f, tr.up(), 1.0f)) return;
  // Keeps the heading and drops pitch and roll; the spin is cleared so that the car does not tip
  // over again.
  transform().setRotation(eng::AngleAxis(eng::Yaw(tr.forward()), eng::kVec3Up));
  if (eng::Rigidbody* b = body.get()) b->setAngularVelocity(Vec3(0.0f));
  if (!playerInVehicle) return;
  // The player leaves the car first, so that the knock plays on a bear that is on its own again.
  ExitVehicle();
  if (PlayerController* p = PlayerController::instance.get()) p->StartRoutine(p->KnockAnimation());
}

void VehicleController::CalculateSuspensions() {
  eng::Rigidbody* b = body.get();
  const Vec3 v = b ? b->velocity() : Vec3(0.0f);
  const float s = glm::length(v);
  float turn = 0, surge = 0;
  if (s * s > 1 && isGrounded) {
    // Degrees turned since the last step. Below 0.6 they count as none, which keeps the frame from
    // trembling on a straight road.
    turn = std::clamp(eng::SignedAngle(lastVelocity, v, eng::kVec3Up), -1.0f, 1.0f);
    if (std::fabs(turn) < 0.6f) turn = 0;
    // Gaining 0.5 in one step already gives the full 1, which tilts the frame by 15 degrees.
    surge = std::clamp((s - glm::length(lastVelocity)) * 2, -1.0f, 1.0f);
  }
  // Covers a tenth of the gap per step, so the frame also settles back slowly when the car stops
  // or leaves the ground.
  lastSuspensionDir = eng::Lerp(lastSuspensionDir, Vec3(surge * -15, 0, turn * 10), 0.1f);
  if (eng::Object* f = frame.get()) f->transform().setLocalEulerAngles(lastSuspensionDir);
}

void VehicleController::SetBrakeLights(bool on) {
  eng::MeshRenderer* r = brakeLights.get();
  // Called in each grounded step of a ride, so the material is touched only when the state
  // changes.
  if (!r || on == brakeLightsOn_) return;
  brakeLightsOn_ = on;
  if (eng::MaterialRef m = r->material()) m->setColor(on ? eng::Color(1, 0, 0, 1) : eng::Color(0, 0, 0, 1));
}

void VehicleController::SetSmoke(float rate) {
  if (eng::ParticleSystem* p = skidParticles.get()) p->rateOverTime = rate;
}

// ---- contacts -----------------------------------------------------------------------------------

void VehicleController::OnTriggerEnter(eng::Collider& other) {
  eng::Object& o = other.object();
  if (playerInVehicle) {
    PlayerController* player = PlayerController::instance.get();
    if (o.CompareTag(tags::kCoin)) {
      if (player) player->CollectCoin(&o);
    } else if (o.CompareTag(tags::kHeart)) {
      if (player) player->CollectHeart(&o);
    } else if (eng::Transform* parent = o.transform().parent(); parent && parent->object().CompareTag(tags::kEnemy)) {
      // The collider that was touched is a child; the tag and the enemy component are on its
      // parent.
      HitEnemy(parent->object());
    }
  } else if (o.CompareTag(tags::kPlayerAttack)) {
    const PlayerController* player = PlayerController::instance.get();
    // The check on the player's own flag keeps one attack that reaches two cars from entering
    // both.
    if (Now() > nextVehicleExit && !CinematicRunning() && player && !player->inVehicle) EnterVehicle();
  }
}

void VehicleController::HitEnemy(eng::Object& enemy) {
  const eng::Rigidbody* b = body.get();
  const Vec3 v = b ? b->velocity() : Vec3(0.0f);
  // Compared as squares, which saves the root. Below the limit the enemy is unharmed and the
  // player is thrown out.
  if (glm::dot(v, v) < kEnemyBeatSpeedSq) {
    ExitVehicle();
    return;
  }
  // Not every object tagged "Enemy" is an EnemyBase: the older stand-alone enemy has its own hit,
  // and a caterpillar segment none.
  if (EnemyBase* e = enemy.GetComponent<EnemyBase>()) e->HitByPlayer(false);
  else if (Enemy* old = enemy.GetComponent<Enemy>()) old->HitByPlayer();
}

void VehicleController::OnTriggerStay(eng::Collider& other) {
  eng::Rigidbody* b = body.get();
  if (!b) return;
  eng::Object& o = other.object();
  eng::Transform& tr = transform();
  if (o.CompareTag(tags::kSwim)) {
    // Shallow water can be driven through: the ride ends once the car's origin is more than one
    // unit below the surface.
    if (playerInVehicle && tr.position().y < other.bounds().Top() - 1) ExitVehicle();
  } else if (o.CompareTag(tags::kSpeedBoost)) {
    // Applied as long as the car stays in the zone, with no limit at maxSpeed.
    b->AddForce(tr.forward() * 10.0f, eng::ForceMode::Acceleration);
  } else if (o.CompareTag(tags::kLooping)) {
    inLooping = true;
    Vec3 normal;
    if (!GroundRay(tr.position(), -tr.up(), 10.0f, &normal)) return;
    // Full input turns the car 0.1 degrees about its own up per call.
    eng::Quat rot = tr.rotation() * eng::AngleAxis(input.x * 0.1f, eng::kVec3Up);
    // Tilts the car's up onto the track normal by the shortest turn, which keeps the heading; the
    // next line limits this to 0.4 degrees per call, so the car eases onto the curve.
    const eng::Quat onSurface = eng::FromToRotation(rot * eng::kVec3Up, normal) * rot;
    tr.setRotation(eng::RotateTowards(rot, onSurface, 0.4f));
    // The rotation is set by hand here, and leftover spin would turn the car away from it again.
    b->setAngularVelocity(Vec3(0.0f));
  }
}
