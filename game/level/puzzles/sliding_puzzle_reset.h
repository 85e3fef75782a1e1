#pragma once
// The reset pad of a sliding puzzle (a child of it): the bear stepping on it lays the pieces back
// out, until the puzzle is solved.
#include "engine/core/component.h"

class SlidingPuzzleReset : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
