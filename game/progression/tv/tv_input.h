#pragma once
// A floor button in front of the TV: the four direction pads steer the pixel player while
// something stands on them and tilt under it; the start button (and any plain push button)
// sinks while pressed. The game is held weakly: in a mission of the level it is gone and the
// buttons do nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class TVGame;

class TVInput : public eng::Component {
 public:
  static inline int rot = 4;  // degrees a pressed direction pad tilts
  static constexpr float kPressedY = 0.65f, kReleasedY = 0.8f;  // local height of a push button

  eng::Handle<TVGame> game;
  int input = 0;  // 0 up, 1 left, 2 down, 3 right, 4 start, more: plain push buttons
  eng::Handle<eng::Object> physicalButton;

  bool IsDirection() const { return input >= 0 && input <= 3; }
  // The world Euler angles of a held direction pad.
  eng::Vec3 TiltFor() const;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
