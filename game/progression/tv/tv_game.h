#pragma once
// The maze game on a TV in a level: a pixel player steered through a 10 by 8 maze by the floor
// buttons in front of the set, two bees patrolling the lower rooms, and the companion's cell as
// the goal, which releases a real key out of the TV. The pixel game runs on the 2D physics layer
// in the TV's screen plane, so the TV stands unrotated. Children: 0 start screen, 1 game screen
// (the wall pixels are made under it), 2 end screen. In a mission of its level the TV stays dark.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Rigidbody2D;
}

class TVGame : public eng::Component {
 public:
  static constexpr int kColumns = 10, kRows = 8;
  static constexpr float kCell = 1.2f;            // units between pixel centres
  static constexpr float kSpeed = 2.0f;           // units per second while a button is held
  static constexpr float kSnap = 6.0f;            // the sprite moves in steps of 1/6 unit
  static constexpr float kGoalRange = 0.5f;       // on each axis, around the goal
  static constexpr float kBeeRange = 1.3f, kBeeSpeed = 3.0f;
  enum Screen : std::uint8_t { kStart = 0, kPlaying = 1, kWon = 2 };

  // 1 = wall. Row 0 at the top, column 0 at the largest x.
  std::array<std::uint8_t, kColumns * kRows> map = {
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
      1, 0, 0, 0, 0, 0, 1, 0, 0, 1,  //
      1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  //
      1, 1, 0, 1, 1, 1, 1, 0, 1, 1,  //
      1, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
      1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
      1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  //
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
  };
  std::string whitePixel;  // template of one wall pixel (with its 2D trigger)
  eng::Handle<eng::Rigidbody2D> playerBody;
  eng::Handle<eng::Object> playerSprite;
  eng::Handle<eng::Object> bee1, bee2;
  eng::Handle<eng::Object> realKey;  // optional: the key the win releases
  std::uint8_t currentScreen = kStart;
  eng::Vec3 spawnPoint{-0.6f, 1.8f, 0};  // from the TV's position
  eng::Vec3 vurezePos{-4, 2.6f, 0};      // the goal, in the sprite's local coordinates
  float beeOffset = 0;                   // the bees' patrol offset, -1.3 to 1.3

  void StartGame();
  // A held direction button: 0 up, 1 left, 2 down, 3 right.
  void Input(int button);
  void ResetPlayer();
  int GetPixel(int column, int row) const;
  void EndGame();
  int WallCount() const;

  // Each coordinate to the nearest 1/6 unit, halves to even.
  static float Snap(float v);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ShowScreen(int index, bool show);
  eng::Routine Bees();
  eng::RoutineHandle bees_;
};
