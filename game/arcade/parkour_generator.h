#pragma once
// The endless parkour's course as data: where each part's pieces, coins and closing jump pad go.
// Kept apart from the scene so a seed gives the same course in a test, a benchmark and the game;
// `InfiniteParkour` turns a part into copies of its templates.
#include "engine/math/math.h"
#include "engine/math/random.h"

#include <array>
#include <vector>

enum class ParkourType : int { Normal = 0, Vertical = 1, Water = 2, Ice = 3, Rythm = 4 };

// Which template a piece is a copy of.
enum class ParkourPiece : int { Platform, WaterBlock, VerticalWall, IceBlock, RythmA, RythmB };

struct ParkourPlacement {
  ParkourPiece piece = ParkourPiece::Platform;
  eng::Vec3 position{0.0f};  // world
  eng::Vec3 euler{0.0f};     // degrees
  bool scaled = false;       // the wall takes `scale` as its local scale
  eng::Vec3 scale{1.0f};
};

struct ParkourPart {
  ParkourType type = ParkourType::Normal;
  float coinAmount = 0;
  std::vector<ParkourPlacement> pieces;
  std::vector<eng::Vec3> coins;
  eng::Vec3 jumpPad{0.0f};
};

class ParkourGenerator {
 public:
  static constexpr int kStepsPerPart = 15;
  // Coins per step by part: a fraction is one coin every round(1 / amount) steps.
  static constexpr std::array<float, 4> coinAmounts{0.333f, 0.5f, 1.0f, 2.0f};
  static constexpr float kPadRaise = 0.75f;                  // units above the last step
  static inline const eng::Vec3 kNextPartOffset{0, 10, 3};  // the pad's launch to the next part

  eng::Vec3 pos{0.0f};  // the cursor: where the last step stands
  int difficulty = 0;   // steps made since the reset
  ParkourType currentType = ParkourType::Normal;

  void Reset(const eng::Vec3& origin);
  // The next part of 15 steps, drawing from `rng` in a fixed order.
  ParkourPart GeneratePart(eng::Rng& rng);

 private:
  void Step(eng::Rng& rng, ParkourPart& part, int i, float& minX, float& maxX, float& y0);
  void StepNormal(eng::Rng& rng, ParkourPart& part, int i, ParkourPiece main, ParkourPiece side);
  void PlaceCoins(ParkourPart& part, int i) const;
};
