#pragma once
// What the final boss throws: debris, or a purple ball that the companion can bat back at the boss
// and the boss back at the companion. It rises from where it was made to a fixed height, is thrown
// at where the companion will be, flies straight, and is gone on the boss's platform, on the
// companion, by the boss's strike or after ten seconds.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <string>

namespace eng {
class Rigidbody;
class Collider;
}  // namespace eng

class PurpleBearProjectile : public eng::Component {
 public:
  static constexpr float kRiseTime = 1;       // seconds
  static constexpr float kLifetime = 10;      // seconds
  static constexpr float kAimAhead = 0.8f;    // seconds of prediction
  static constexpr float kSpin = 600;         // degrees/s of its model
  static constexpr float kColliderPause = 0.2f;  // seconds without collider after a bounce
  static constexpr const char* kBossPlatform = "Boss Platform";

  float minRandomSpeed = 30;  // units/s
  float maxRandomSpeed = 50;  // units/s
  float thresholdHeight = 46; // world height it rises to before the throw
  bool canBeThrownBack = false;
  std::string spawnVFX, destroyVFX;  // optional templates
  eng::Vec3 _velocity{0.0f};
  eng::Vec3 _rotationDirection{0.0f};
  eng::Handle<eng::Rigidbody> _body;
  eng::Handle<eng::Collider> _collider;
  bool _hasBeenThrown = false;

  void ThrowProjectile();
  void VurezeBounceBack();
  void PurpleBearBounceBack();
  void EnableCollider();
  // Removes it with its effect and tells the boss when it was a purple ball.
  void DestroySelf();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnDestroy() override;

 private:
  eng::Routine Rise();
  eng::Routine Expire();
  void MoveTo(const eng::Vec3& p);
  void SetColliderEnabled(bool enabled);
  bool destroyed_ = false;
};
