#pragma once
// A crocodile: swims at the top of its water and dives toward the bear only while the bear is in
// the water too. Water and hazards do not kill it. Scenes give it a gravity of 0: the water holds
// it up, and its height follows its goal a little each step.
#include "game/enemies/enemy_base.h"

class CrocodileAI : public EnemyBase {
 public:
  eng::Bounds waterBounds;  // of the "Swim" volume it entered
  float waterHeight = 0;    // the water's top; its own start height until it meets water
  float targetHeight = 0;

  void Awake() override;
  bool CanSeePlayer() override;
  void BeforeCharacterUpdate(float deltaTime) override;
  void OnTriggerEnter(eng::Collider& other) override;
};
