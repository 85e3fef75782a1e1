#pragma once
// A floor button of the race: stepping on it builds its track and shows the build from above.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class RaceController;

class RaceButton : public eng::Component {
 public:
  static inline const eng::Vec3 kOverviewPosition{50, 130, 0};
  static inline const eng::Vec3 kOverviewEuler{40, 270, 0};
  static constexpr float kOverviewTail = 0.5f;  // seconds the shot stays after the last piece

  eng::Handle<RaceController> controller;
  int track = 0;

  void OnTriggerEnter(eng::Collider& other) override;
};
