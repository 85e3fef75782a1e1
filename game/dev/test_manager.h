#pragma once
// A test aid: its child 0 (a note or a marker on screen) goes away at the first jump press.
#include "engine/core/component.h"

class TestManager : public eng::Component {
 public:
  void Update() override;
};
