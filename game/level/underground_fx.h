#pragma once
// A cave zone: inside it the sun goes out (or only its shadows, or it fades over half a second),
// the snow stops and the cameras see less far.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <cstdint>

namespace eng {
class Light;
}

class UndergroundFX : public eng::Component {
 public:
  static constexpr float kFadeDuration = 0.5f;

  // Replaced on the first frame by the rig's default far clip plane.
  float defaultDistance = 300;
  std::int32_t renderDistance = 100;
  bool smoothTransition = false;
  bool disableShadowsOnly = false;

  void ChangeLighting(bool enter);
  eng::Routine FadeSun(bool enter);

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  eng::Light* sun() const { return sun_.get(); }

 private:
  eng::Handle<eng::Light> sun_;
  eng::RoutineHandle fade_;
};
