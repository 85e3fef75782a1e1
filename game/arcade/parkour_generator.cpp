/*
 * Computes a part as plain positions, without touching the scene. `GeneratePart` picks the type,
 * then for each step `Step` moves the cursor `pos` and records the pieces, and `PlaceCoins` puts
 * coins above the cursor's new place. Difficulty counts steps, not parts, and widens the random
 * ranges as it grows. Adding, removing or reordering a draw from `rng` changes the rest of the
 * course for a given seed.
 */
#include "game/arcade/parkour_generator.h"

#include <algorithm>
#include <cmath>

namespace {

using eng::Vec3;

// A whole number in [a, b) over ten: every move is in tenths of a unit.
float Tenths(eng::Rng& rng, int a, int b) { return static_cast<float>(rng.Range(a, b)) / 10.0f; }
// The clamp works on the whole number before the division, so `lo` and `hi` are tenths too: -30
// and 30 hold a move to 3 units. Draws beyond a limit land on it, so at high difficulty the limits
// themselves come up often.
float ClampedTenths(eng::Rng& rng, int a, int b, int lo, int hi) {
  return static_cast<float>(std::clamp(rng.Range(a, b), lo, hi)) / 10.0f;
}

}  // namespace

void ParkourGenerator::Reset(const Vec3& origin) {
  pos = origin;
  difficulty = 0;
  currentType = ParkourType::Normal;
}

ParkourPart ParkourGenerator::GeneratePart(eng::Rng& rng) {
  ParkourPart part;
  // Only the first part after a reset needs a platform under its start, and it keeps the current
  // type.
  if (difficulty == 0) {
    part.pieces.push_back({ParkourPiece::Platform, pos});
  } else {
    // Redraws until the type differs, so two neighbouring parts are never of one kind. The upper
    // bound is left out, which gives 0 to 4, the five types.
    ParkourType next = currentType;
    while (next == currentType) next = static_cast<ParkourType>(rng.Range(0, 5));
    currentType = next;
  }
  part.type = currentType;
  // Difficulty still holds the count before this part: 0, 15, 30 and 45 give indices 0 to 3, and
  // later parts stay at 3.
  part.coinAmount = coinAmounts[static_cast<std::size_t>(std::min(difficulty / kStepsPerPart, 3))];

  float minX = pos.x, maxX = pos.x, y0 = pos.y;
  for (int i = 0; i < kStepsPerPart; ++i) {
    Step(rng, part, i, minX, maxX, y0);
    PlaceCoins(part, i);
  }
  // The wall waits for the last step because it needs the whole range. Steps over x 2 to 8 and y
  // 10 to 60 give a centre of (5, 35) and a scale of 10 by 52.
  if (currentType == ParkourType::Vertical) {
    ParkourPlacement wall{ParkourPiece::VerticalWall, Vec3((minX + maxX) / 2, (y0 + pos.y) / 2, pos.z)};
    wall.scaled = true;
    wall.scale = Vec3(maxX + 4 - minX, pos.y + 2 - y0, 1);
    part.pieces.push_back(wall);
  }
  // The pad belongs to the last step, so it is taken before the cursor jumps to the next part.
  part.jumpPad = pos + Vec3(0, kPadRaise, 0);
  pos += kNextPartOffset;
  return part;
}

void ParkourGenerator::Step(eng::Rng& rng, ParkourPart& part, int i, float& minX, float& maxX, float& y0) {
  const int d = difficulty;
  const int D = d + 1;
  difficulty = D;
  switch (currentType) {
    case ParkourType::Normal:
      StepNormal(rng, part, i, ParkourPiece::Platform, ParkourPiece::Platform);
      break;
    case ParkourType::Rythm:
      // An extra plain platform where the part begins, before the cursor moves, so the bear does
      // not arrive straight on a rhythm piece.
      if (i == 0) part.pieces.push_back({ParkourPiece::Platform, pos});
      StepNormal(rng, part, i, ParkourPiece::RythmA, ParkourPiece::RythmB);
      break;
    case ParkourType::Vertical:
      pos.x += Tenths(rng, -d - 61, d + 61);
      pos.y += Tenths(rng, 35, 45);
      part.pieces.push_back({ParkourPiece::Platform, pos});
      // The wall spans the steps' x range; its foot is the first step.
      if (i == 0) {
        minX = maxX = pos.x;
        y0 = pos.y;
      }
      minX = std::min(minX, pos.x);
      maxX = std::max(maxX, pos.x);
      break;
    case ParkourType::Water:
      pos.x += Tenths(rng, -d - 11, d + 11);
      pos.y += ClampedTenths(rng, -D, D, -30, 30);
      pos.z += Tenths(rng, D + 50, D + 100);
      // The last step is a plain platform, as the jump pad goes above it.
      part.pieces.push_back({i == kStepsPerPart - 1 ? ParkourPiece::Platform : ParkourPiece::WaterBlock, pos});
      break;
    case ParkourType::Ice: {
      pos.x += Tenths(rng, -d - 41, d + 41);
      pos.y += ClampedTenths(rng, -D, D, -30, 30);
      pos.z += Tenths(rng, D + 40, D + 80);
      // Degrees: at D = 10 the draw is -4.0 to 3.9, and from D = 51 the clamp to 20 either way
      // starts to cut.
      const float tiltX = ClampedTenths(rng, -4 * D, 4 * D, -200, 200);
      const float tiltZ = ClampedTenths(rng, -4 * D, 4 * D, -200, 200);
      part.pieces.push_back({ParkourPiece::IceBlock, pos, Vec3(tiltX, 0, tiltZ)});
      break;
    }
  }
}

void ParkourGenerator::StepNormal(eng::Rng& rng, ParkourPart& part, int i, ParkourPiece main, ParkourPiece side) {
  // `Step` has already raised the difficulty, so the count before this step is one less.
  const int d = difficulty - 1;
  const int D = difficulty;
  pos.x += Tenths(rng, -d - 51, d + 51);
  // The range leans upwards: at D = 1 the move is -0.1 to 2.0 units. The clamp holds a drop to 5
  // and a climb to 3.
  pos.y += ClampedTenths(rng, -D, D + 20, -50, 30);
  pos.z += Tenths(rng, D + 50, D + 100);
  part.pieces.push_back({main, pos});
  // The side step alternates left and right of the course.
  const float g = i % 2 == 1 ? 1.0f : -1.0f;
  // A copy, so the next step and the coins follow the main piece and not the side one.
  Vec3 s = pos;
  s.x += g * Tenths(rng, 40, 80);
  s.y += ClampedTenths(rng, -D, D + 20, -10, 20);
  s.z += Tenths(rng, -D, D);
  part.pieces.push_back({side, s});
}

void ParkourGenerator::PlaceCoins(ParkourPart& part, int i) const {
  const float amount = part.coinAmount;
  // Whole amounts stack coins over every step: an amount of 2 gives heights of 2 and 3.5.
  if (amount >= 1) {
    const int n = static_cast<int>(amount);
    for (int k = 0; k < n; ++k) part.coins.push_back(pos + Vec3(0, 2 + 1.5f * static_cast<float>(k), 0));
    return;
  }
  // Halves round to even, as the period of 0.5 is exactly 2.
  const int period = static_cast<int>(std::nearbyint(1.0f / amount));
  // 0.333 gives a period of 3, so steps 0, 3, 6, 9 and 12 get a coin; 0.5 gives 2, and eight coins
  // in the part.
  if (period > 0 && i % period == 0) part.coins.push_back(pos + Vec3(0, 2, 0));
}
