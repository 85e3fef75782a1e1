#pragma once
// A die worn as a hat: it rolls to a random face on every latched jump press (in a shop
// preview, every 0.5 to 1.9 s) and its first child turns toward the face.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <array>

class Dice : public eng::Component {
 public:
  static const std::array<eng::Vec3, 6> angles;  // the six faces up, Euler degrees
  eng::Quat targetAngle{1, 0, 0, 0};
  bool preview = false;  // scene: the copy in a shop tile
  int rolls = 0;         // rolls so far
  bool _wasLatched = false;

  void RandomRotation();
  void Start() override;
  void Update() override;

 private:
  eng::Routine RollRoutine();
};
