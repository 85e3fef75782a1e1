#pragma once
// A second camera that draws a distant backdrop, built at 1:25 scale around its start position,
// behind the scene: it copies the main camera's rotation and lens and moves 1/25 as far.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace eng {
class Camera;
}

class SkyboxCamera : public eng::Component {
 public:
  static constexpr float kScale = 0.04f;
  static inline eng::Handle<SkyboxCamera> instance;

  eng::Vec3 startPos{0.0f};
  eng::Handle<eng::Camera> myCamera;
  eng::Vec3 positionOffset{0.0f};
  eng::Handle<eng::Camera> targetCamera;

  // This component and its camera on or off; the main camera then clears only depth (on) or
  // draws the sky itself (off).
  void SetEnabled(bool enable);
  void SetOffset(const eng::Vec3& offset) { positionOffset = offset; }

  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Camera* Target();
};
