#pragma once
// Virtual cameras and the brain that mixes them onto a real camera.
//
// A virtual camera proposes a pose and a lens each frame; the brain on the main camera picks the
// live one (active and enabled, highest priority, ties to the most recently activated) and
// blends to it over its default blend time with an ease-in-out curve when the live camera
// changes. All of it runs after every after-frame step (the module's AfterLateUpdate) on game
// time: at time scale 0 (pause, revive and advert screens) cameras, noise and blends hold still
// and carry on when time runs again. See docs/rendering.md.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

#include <cstdint>
#include <vector>

namespace eng {

class Object;
class Transform;
class Runtime;
class CameraBrain;

struct CameraState {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
};
// a at t = 0, b at t = 1: positions and lenses linearly, rotation along the shortest arc.
CameraState BlendStates(const CameraState& a, const CameraState& b, float t);
// The blend curve: ease-in-out (smoothstep) of t clamped to 0..1.
float BlendCurve(float t);

enum class CameraBody {
  Pose,    // the object's own pose, written by code or animation (a fixed camera is this)
  Follow,  // follows `follow` at followOffset, damped
};
// followOffset in world axes, in the target's axes, or in a level frame facing from the followed
// object toward the look-at object (so a camera behind (z < 0) keeps both in view wherever the
// followed object walks around what it looks at).
enum class FollowSpace { World, Target, TowardLookAt };

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  Handle<Object> follow;
  Handle<Object> lookAt;  // when set, the camera turns to face it
  CameraBody body = CameraBody::Pose;
  Vec3 followOffset{0.0f, 2.0f, -6.0f};
  FollowSpace offsetSpace = FollowSpace::World;
  Vec3 damping{0.0f};  // seconds per axis for the follow to settle; 0 is rigid
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  Transform* Follow() const;
  Transform* LookAt() const;
  void setFollow(Transform* t);
  void setLookAt(Transform* t);

  // Puts the camera at this pose at once; the follow damping restarts from it.
  void ForceCameraPosition(const Vec3& position, const Quat& rotation);
  // The pose and lens of the last evaluation (noise included).
  const CameraState& state() const { return state_; }
  // Whether a brain shows this camera (alone or as the target of its blend).
  bool isLive() const;
  // Order of the last activation; later activations win priority ties.
  std::uint64_t activationOrder() const { return activation_; }

  // Computes this frame's state; the camera module calls it with the game frame time.
  void Evaluate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  CameraState state_;
  Vec3 damped_{0.0f};
  bool hasDamped_ = false;
  Vec3 towardLookAt_{0.0f, 0.0f, 1.0f};  // last level direction to the look-at object
  // The followed position plus the offset in its space.
  Vec3 FollowPosition(const Transform& t);
  std::uint64_t activation_ = 0;
  bool registered_ = false;
};

// One octave of noise per axis: amplitude (units for position, degrees for rotation) and
// frequency (cycles a second).
struct NoiseChannel {
  Vec3 amplitude{0.0f};
  Vec3 frequency{1.0f};
  static void Describe(RecordBuilder<NoiseChannel>& b) {
    b.field("amplitude", &NoiseChannel::amplitude).field("frequency", &NoiseChannel::frequency);
  }
};
struct NoiseProfile {
  std::vector<NoiseChannel> position;
  std::vector<NoiseChannel> rotation;
  // A gentle hand-held sway.
  static NoiseProfile Handheld();
  static void Describe(RecordBuilder<NoiseProfile>& b) {
    b.field("position", &NoiseProfile::position).field("rotation", &NoiseProfile::rotation);
  }
};

// Smooth noise on the pose of the virtual camera on the same object, scaled by amplitudeGain
// (0: none) and sped up by frequencyGain.
class CameraNoise : public Component {
 public:
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  NoiseProfile profile = NoiseProfile::Handheld();
  int seed = 0;

  // Offsets at the noise's current time: position in camera axes, rotation as Euler degrees.
  void Sample(Vec3& position, Vec3& euler) const;
  void Advance(float dt) { time_ += dt * frequencyGain; }

 private:
  double time_ = 0.0;
};

class CameraBrain final : public Component {
 public:
  float defaultBlend = 0.5f;  // seconds; 0 cuts

  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  // 0..1 along the running blend's time (1 when none runs).
  float blendProgress() const;
  const CameraState& state() const { return out_; }

  // Picks the live camera, advances the blend and moves this object's transform and Camera.
  void ManualUpdate(float dt);

  void Awake() override;
  void OnDestroy() override;

 private:
  Handle<VirtualCamera> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  CameraState from_;
  CameraState out_;
  float elapsed_ = 0, duration_ = 0;
  bool registered_ = false;
};

// Evaluates the virtual cameras and then the brains after every after-frame step.
class CameraSystem final : public Module {
 public:
  explicit CameraSystem(Runtime&) {}
  const char* name() const override { return "CameraSystem"; }
  void AfterLateUpdate() override;

  static CameraSystem* Get();
  // The live camera by the rule of the brain: active, highest priority, newest activation.
  VirtualCamera* PickLive() const;
  const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
  const std::vector<CameraBrain*>& brains() const { return brains_; }

  void Add(VirtualCamera* c) { cameras_.push_back(c); }
  void Remove(VirtualCamera* c);
  void Add(CameraBrain* b) { brains_.push_back(b); }
  void Remove(CameraBrain* b);
  std::uint64_t NextActivation() { return ++activations_; }

 private:
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  std::uint64_t activations_ = 0;
};

}  // namespace eng
