/*
 * Turns touches on pieces into moves on a 3 x 3 grid and decides when the layout is solved. The
 * pieces' local positions are the only record of where they stand; the puzzle itself stores just
 * the empty cell. A touch reaches MovePiece, which picks the target cell, hands the slide to the
 * piece and schedules CheckForWin. Once win is set, neither touches nor ResetLayout change
 * anything.
 */
#include "game/level/puzzles/sliding_puzzle.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/camera/camera_manager.h"
#include "game/level/puzzles/sliding_puzzle_piece.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(SlidingPuzzle) {
  t.field("key", &SlidingPuzzle::key);
  t.field("emptyX", &SlidingPuzzle::emptyX);
  t.field("emptyY", &SlidingPuzzle::emptyY);
  t.state("win", &SlidingPuzzle::win);
  t.state("isPlayerIn", &SlidingPuzzle::isPlayerIn);
  t.method("MovePiece", &SlidingPuzzle::MovePiece);
  t.method("CheckForWin", &SlidingPuzzle::CheckForWin);
  t.method("ResetLayout", &SlidingPuzzle::ResetLayout);
}

// Columns run against local x and rows along local z, with the middle cell at the origin: cell (0,
// 0) is at x 3, z -3 and cell (2, 1) is at x -3, z 0.
eng::Vec3 SlidingPuzzle::CellPosition(int column, int row) {
  return eng::Vec3(kCell - kCell * float(column), 0, kCell * float(row) - kCell);
}

// Inverse of CellPosition. Rounding has to come before the integer division, which cuts toward
// zero: x 2.98 becomes 3 and gives column 0, while a plain cut to 2 would give column 1.
std::array<int, 2> SlidingPuzzle::CellOf(const eng::Vec3& p) {
  const int x = int(std::nearbyint(p.x));
  const int z = int(std::nearbyint(p.z));
  return {1 - x / 3, z / 3 + 1};
}

void SlidingPuzzle::MovePiece(int childId) {
  if (win || childId < 0 || childId >= object().childCount()) return;
  eng::Object* piece = object().child(childId);
  const auto [c, r] = CellOf(piece->transform().localPosition());
  const auto empty = [this](int x, int y) { return emptyX == x && emptyY == y; };
  int toX = -1, toY = -1;
  // At most one neighbour can be the empty cell, so the order of the tests does not matter; toX
  // stays -1 when none is.
  if (empty(c - 1, r)) toX = c - 1, toY = r;
  else if (empty(c + 1, r) && c <= 1) toX = c + 1, toY = r;
  else if (empty(c, r - 1) && r >= 1) toX = c, toY = r - 1;
  else if (empty(c, r + 1) && r <= 1) toX = c, toY = r + 1;
  if (toX >= 0) {
    // The vacated cell becomes the empty one at once, before the piece has slid away, so the next
    // touch already works with the new layout.
    emptyX = c;
    emptyY = r;
    if (auto* p = piece->GetComponent<SlidingPuzzlePiece>()) p->SetPos(toX, toY);
  }
  // Dropping the pending check makes the delay count from the last touch. By then a piece sliding
  // 3 units has at most about 0.06 left, which CellOf rounds to its target cell.
  CancelInvoke("CheckForWin");
  Invoke("CheckForWin", kWinCheckDelay);
}

void SlidingPuzzle::CheckForWin() {
  if (object().childCount() < kPieces) return;
  bool solved = true;
  for (int i = 0; i < kPieces && solved; ++i) {
    const auto cell = CellOf(object().child(i)->transform().localPosition());
    // Child order is the solution, read row by row: child 5 belongs in column 2, row 1.
    solved = cell[0] == i % 3 && cell[1] == i / 3;
  }
  win = solved;
  if (win && key) key->transform().setPosition(transform().position() + eng::Vec3(0, kKeyRise, 0));
}

void SlidingPuzzle::SetEmpty(int x, int y) {
  emptyX = std::clamp(x, 0, 2);
  emptyY = std::clamp(y, 0, 2);
}

void SlidingPuzzle::ResetLayout() {
  if (win) return;
  for (int i = 0; i < kPieces && i < object().childCount(); ++i)
    if (auto* p = object().child(i)->GetComponent<SlidingPuzzlePiece>())
      p->SetPos(kResetLayout[std::size_t(i)][0], kResetLayout[std::size_t(i)][1]);
  SetEmpty(2, 2);
}

void SlidingPuzzle::OnPlayerEnter() {
  CameraManager* cam = CameraManager::Instance();
  if (!cam) return;
  cam->EnableCinematicVcam(true);
  const float yaw = transform().eulerAngles().y;
  // The offset turns with the puzzle and lies on its positive z side, so the yaw is turned by 180
  // degrees to look back over the grid.
  cam->SetCinematicVCamTransform(transform().position() + transform().rotation() * kCameraOffset,
                                 eng::Vec3(kCameraPitch, yaw + 180, 0));
}

void SlidingPuzzle::OnPlayerExit() {
  CameraManager* cam = CameraManager::Instance();
  if (!cam) return;
  cam->ForceMovePlayerCam();
  cam->EnableCinematicVcam(false);
}
