#pragma once
// A row of buttons laid out by what it shows: the active children stand side by side, centred,
// `spacing` apart, so a button hidden for this screen leaves no gap (the end-of-run panel hides
// its restart and, after the doubled coins, all but the way to the hub).
#include "engine/core/component.h"

class ButtonRow : public eng::Component {
 public:
  float spacing = 240;  // canvas units between the centres of neighbouring buttons

  void LateUpdate() override { Arrange(); }
  void Arrange();
};
