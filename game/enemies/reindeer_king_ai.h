#pragma once
// The reindeer king: a large, slow-moving reindeer met with a short camera scene the first time it
// sees the bear; only a landing on its head defeats it (attacks, stomps, water and hazards do not).
#include "game/enemies/enemy_base.h"

class ReindeerKingAI : public EnemyBase {
 public:
  bool playedCinematic = false;
  eng::RoutineHandle encounterRoutine;

  static constexpr float kAnimSpeed = 0.3f;
  static constexpr float kSceneTime = 2;       // seconds
  static constexpr float kLookHeight = 8;      // units above the king the camera looks at
  static constexpr float kZoomRate = 5;        // degrees of field of view lost per second
  static constexpr float kRoll = 10;           // degrees

  void Start() override;
  void BecomeAngry() override;
  void HitByPlayer(bool jumpOnHead) override;
  eng::Routine Encounter();
  // Hands the camera back to the free camera from the current view.
  void EndCinematic();

 private:
  bool encounterStarted_ = false;
};
