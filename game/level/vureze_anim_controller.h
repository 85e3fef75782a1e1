#pragma once
// The companion's animation front-end: it shows how many cage keys the player holds.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
}

class VurezeAnimController : public eng::Component {
 public:
  // The hashed names of the integer "keyCount" and the trigger "onKeyCollected".
  static const int AnimatorParamKeyCount;
  static const int AnimatorParamOnKeyCollected;

  eng::Handle<eng::Animator> _animator;

  // Sets "keyCount" and fires "onKeyCollected" (also when a key was spent).
  void SetKeyCount(int keyCount);

  void Start() override;
};
