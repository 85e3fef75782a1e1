#pragma once
// A bouncy surface. So far it bounces the player whenever it is asked to; the switch of physics
// layer by fall speed comes later.
#include "engine/core/component.h"

class Bouncy : public eng::Component {
 public:
  void Bounce();
};
