/*
 * Passes the player's step on the pad to ResetLayout of the puzzle on the parent object; without
 * such a parent, or for other colliders, nothing happens.
 */
#include "game/level/puzzles/sliding_puzzle_reset.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/puzzles/sliding_puzzle.h"

TWK_COMPONENT(SlidingPuzzleReset) {}

void SlidingPuzzleReset::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::Object* parent = object().parent();
  if (auto* puzzle = parent ? parent->GetComponent<SlidingPuzzle>() : nullptr) puzzle->ResetLayout();
}
