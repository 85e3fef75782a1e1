#pragma once
// One piece of a sliding puzzle: the bear walking onto its trigger asks the puzzle to move it;
// while it slides its collider is off, so a piece reacts again only once it has arrived.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class SlidingPuzzlePiece : public eng::Component {
 public:
  static constexpr float kSlideRate = 8.0f;   // share of the way covered per second
  static constexpr float kArrived = 0.02f;    // units from the cell on x and z

  // Stops a running slide and starts one to cell (x, y).
  void SetPos(int x, int y);
  eng::Routine Slide(int x, int y);

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::RoutineHandle slide_;
};
