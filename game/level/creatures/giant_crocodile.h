#pragma once
// The giant crocodile: it turns its head to follow the bear along the shore, its eyes watch the
// bear, and its mouth eases open while the bear stands in front of it. During cinematics it holds
// its rest pose.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <array>

class GiantCrocodile : public eng::Component {
 public:
  static constexpr float kNotice2 = 1500;      // squared distance within which it follows the bear
  static constexpr float kRestYaw = 90;        // degrees
  static constexpr float kOpenRate = 1.5f;     // of the way per second while opening
  static constexpr float kCloseRate = 1;       // of the way per second while closing
  static constexpr float kMouthAngle = 15;     // degrees fully open

  eng::Handle<eng::Object> mouth;  // the jaw; its first two children look at the bear
  bool playerIn = false;
  float t = 0;  // how far the mouth is open, 0..1

  void Start() override;
  void Update() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void UpdateMouth();
  void SetLookers(const eng::Vec3* target);
  std::array<eng::Quat, 2> restLook_{eng::kQuatIdentity, eng::kQuatIdentity};
};
