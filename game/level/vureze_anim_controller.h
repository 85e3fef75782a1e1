#pragma once
// The companion's animation front-end: it shows how many cage keys the player holds.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
}

class VurezeAnimController : public eng::Component {
 public:
  eng::Handle<eng::Animator> _anim;

  // The integer "keyCount" and the trigger "onKeyCollected" (also when a key was spent).
  void SetKeyCount(int keyCount);

  void Start() override;
};
