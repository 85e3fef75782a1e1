#pragma once
// The drivable car: a rigid body pushed by accelerations, entered by punching it, steered with the
// input facade's vehicle direction. Sideways grip falls with speed, loops hold it to their
// surface, speed strips push it, and it throws its driver out when it flips, sinks, falls out of
// the world or meets an enemy too slowly to beat it.
//
// Scene contract: the root carries the Rigidbody, this component, a sphere trigger to be entered
// through and the engine AudioSource; a solid collider tagged "Vehicle" below it; child 0 is the
// seat the driver sits on. Physics runs at the fixed step; the driver's seat and wheels follow
// per frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <array>
#include <vector>

namespace eng {
class AudioSource;
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
}  // namespace eng

class VehicleController : public eng::Component {
 public:
  static constexpr float MINGRIP = 1.2f;  // sideways grip at full speed
  static constexpr float MAXGRIP = 8.0f;  // sideways grip at rest
  static constexpr float kMaxAngularVelocity = 2.0f;  // rad/s, so a bump cannot spin the car
  static constexpr float kFallHeight = -25.0f;        // below this the driver is put out
  static constexpr float kEnemyBeatSpeedSq = 500.0f;  // (units/s)^2 needed to beat an enemy
  static constexpr float kReenterDelay = 1.0f;        // s after an exit before the car opens again
  static constexpr float kBaseFov = 60.0f;            // degrees, at rest
  static constexpr float kSpeedFov = 30.0f;           // degrees added at maxSpeed

  // ---- tuning (scene) ----
  float acceleration = 7;  // units/s^2 of engine push
  float maxSpeed = 40;     // units/s above which the engine stops pushing forward
  float steer = 6;         // yaw acceleration factor
  eng::Handle<eng::Object> frame;  // the body that tilts on its suspension
  eng::Handle<eng::Object> wheelFL, wheelFR, wheelRL, wheelRR;
  eng::Handle<eng::Object> handle;  // the steering handle
  std::vector<eng::Handle<eng::Object>> antiSlideColliders;
  eng::Handle<eng::AudioSource> windAudio;
  int groundedLayers = 1;  // layer mask the wheels stand on
  eng::Handle<eng::MeshRenderer> brakeLights;
  eng::Handle<eng::ParticleSystem> skidParticles;

  // ---- state ----
  eng::Handle<eng::Rigidbody> body;
  eng::Handle<eng::SphereCollider> enterTrigger;
  bool isGrounded = false;
  std::array<eng::Vec3, 4> wheelsStartPositions{};
  float wheelsRot = 0;  // degrees, 0..360
  bool antiSlideActive = true;
  bool playerInVehicle = false;
  float nextVehicleExit = 0;   // game time before which the car cannot be entered
  float lastGroundedTime = 0;  // game time of the last grounded step
  eng::Vec3 lastVelocity{0.0f};
  eng::Handle<eng::AudioSource> engineAudio;
  eng::Vec2 input{0.0f};  // smoothed (steering, throttle)
  // Steering by the device's tilt (set by the options).
  static inline bool gyroControls = false;
  bool inLooping = false, lastInLooping = false;
  eng::Vec3 lastSuspensionDir{0.0f};
  // Presentation state the tests and the dump read.
  bool braking = false;
  float directionSign = 1;
  bool audioPaused = false;

  // Sideways grip at a speed: MAXGRIP at rest down to MINGRIP at maxSpeed and above.
  static float Grip(float speed, float maxSpeed);
  // The free camera's field of view while driving at a speed.
  static float DrivingFov(float speed, float maxSpeed);

  void EnterVehicle();
  void ExitVehicle();
  void SetLoopingCamera(bool active);
  void ToggleAntiSlide(bool toggle);
  void CalculateSuspensions();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  void DrivenStep(float speed, bool grounded, float dt);
  void GroundedStep(float speed, float dt);
  void UprightCheck();
  void UpdateLoopCamera(float dt);
  void SetBrakeLights(bool on);
  void SetSmoke(float rate);
  // A ray against groundedLayers that skips the car's own colliders and every trigger.
  bool GroundRay(const eng::Vec3& origin, const eng::Vec3& dir, float length, eng::Vec3* normal = nullptr) const;
  void HitEnemy(eng::Object& enemy);

  std::vector<eng::Collider*> ownColliders_;
  bool brakeLightsOn_ = false;
};
