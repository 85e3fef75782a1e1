#pragma once
// A head that turns toward the player's head while the player is near, within `maxAngle` of its
// body's facing; past the angle it turns back to the facing, and out of range it snaps to rest.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class HeadLook : public eng::Component {
 public:
  eng::Handle<eng::Object> head;
  float maxDistance = 5;
  float maxAngle = 70;  // degrees
  float _sqrMaxDistance = 0;
  eng::Quat _headRotation{1, 0, 0, 0};
  bool _lookedLastFrame = false;

  void Start() override;
  void LateUpdate() override;
};
