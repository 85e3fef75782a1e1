#pragma once
// A penguin: chases the bear and, close enough, slides at it on its belly in a straight line until
// the bear is out of range, it calms down or it meets a wall nearly head-on; then it waits two
// seconds before the next slide.
#include "game/enemies/enemy_base.h"

class PenguinAI : public EnemyBase {
 public:
  float slideSpeed = 12;    // units/s
  float slideRange = 8;     // units (scenes set it); squared from the first frame on
  eng::Vec3 slideDir{0.0f};  // velocity of the slide
  bool isSliding = false;
  float nextSlideTime = 0;  // game time

  static constexpr float kRest = 2;         // seconds between slides
  static constexpr float kWallAngle = 50;   // degrees: a wall this close to head-on ends a slide

  void Start() override;
  void Update() override;
  eng::Vec3 GetVelocity() override;
  eng::Quat GetRotation(const eng::Quat& current) override;
  void BecomeCalm() override;
  void Respawn() override;

 private:
  void StartSlide();
  void StopSlide();
};
