#pragma once
// An eight-piece sliding puzzle on a 3 x 3 floor grid: a piece the bear walks onto slides into
// the empty cell when they are neighbours; half a second after the last touch the layout is
// checked, and a solved puzzle raises its key and stops reacting. While the bear is on the grid
// the cinematic camera looks straight down on it.
//
// Scene contract: the first eight children are the pieces (a SlidingPuzzlePiece and a trigger box
// each, at their grid cell); a SlidingPuzzleReset pad is a further child.
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "game/core/player_trigger.h"

#include <array>
#include <cstdint>

class SlidingPuzzle : public PlayerTrigger {
 public:
  static constexpr int kPieces = 8;
  static constexpr float kCell = 3.0f;           // units between cell centres
  static constexpr float kWinCheckDelay = 0.5f;  // s after the last touch
  static constexpr float kKeyRise = 4.0f;        // units above the puzzle the key appears
  static constexpr float kCameraPitch = 80.0f;   // degrees: looking down on the grid
  static inline const eng::Vec3 kCameraOffset{0, 12.5f, 3};  // in the puzzle's frame
  // The reset pad's layout, cell (column, row) by piece: 0 5 1 / 2 6 7 / 3 4 and the empty corner,
  // an even permutation, so it can be solved.
  static constexpr std::array<std::array<int, 2>, kPieces> kResetLayout{
      {{0, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0}, {1, 1}, {2, 1}}};

  eng::Handle<eng::Object> key;  // the reward; optional
  std::int32_t emptyX = 2, emptyY = 2;
  bool win = false;

  // Grid cell (column, row) to the piece's local position, and back (nearest whole units, halves
  // to even, so a piece within a few hundredths of its cell reads as there).
  static eng::Vec3 CellPosition(int column, int row);
  static std::array<int, 2> CellOf(const eng::Vec3& localPosition);

  // Slides the child into the empty cell when they are neighbours; any touch re-schedules the
  // win check.
  void MovePiece(int childId);
  void CheckForWin();
  void SetEmpty(int x, int y);
  // Every piece back to kResetLayout, the empty cell to the corner; nothing once solved.
  void ResetLayout();

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
};
