/*
 * Reports the player's touch to the parent puzzle and carries out the slide the puzzle answers
 * with. The piece holds no cell of its own; its sibling index tells the puzzle which one it is.
 */
#include "game/level/puzzles/sliding_puzzle_piece.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/puzzles/sliding_puzzle.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(SlidingPuzzlePiece) {}

void SlidingPuzzlePiece::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::Object* parent = object().parent();
  if (auto* puzzle = parent ? parent->GetComponent<SlidingPuzzle>() : nullptr) puzzle->MovePiece(object().siblingIndex());
}

void SlidingPuzzlePiece::SetPos(int x, int y) {
  // A slide cut short here leaves the collider off; the one that replaces it switches it on again
  // when it arrives.
  StopRoutine(slide_);
  slide_ = StartRoutine(Slide(x, y));
}

eng::Routine SlidingPuzzlePiece::Slide(int x, int y) {
  eng::BoxCollider* box = GetComponent<eng::BoxCollider>();
  if (box) box->setEnabled(false);
  const eng::Vec3 target = SlidingPuzzle::CellPosition(x, y);
  for (;;) {
    eng::Vec3 p = transform().localPosition();
    // Covers a share of the remaining way each frame, so the piece slows as it nears the cell. The
    // clamp keeps a long frame from overshooting: at 0.25 s the share would be 2, and 1 lands
    // exactly on the target.
    p += (target - p) * std::clamp(kSlideRate * eng::Time::deltaTime(), 0.0f, 1.0f);
    transform().setLocalPosition(p);
    const bool arrived = std::abs(p.x - target.x) < kArrived && std::abs(p.z - target.z) < kArrived;
    co_await eng::NextFrame();
    if (arrived) break;
  }
  if (box) box->setEnabled(true);
}
