#pragma once
// A reindeer: stops for 0.6 s before each charge; the first hit enrages it (it backs off, stands,
// then charges 1.4 times faster, pulsing red) and only the second hit kills it. Its scene speed is
// kept apart from the speed it runs at, so a hit during a pause or a rage never loses it.
#include "game/enemies/enemy_base.h"

#include <vector>

class ReindeerAI : public EnemyBase {
 public:
  bool rage = false;
  eng::Color redSine{1, 0, 0, 1};  // the pulse's tint of the model
  float sceneSpeed = 0;            // the speed the scene gave it

  static constexpr float kPause = 0.6f;        // seconds still before a charge
  static constexpr float kBackOff = -0.8f;     // of the scene speed, the first 0.6 s of the rage
  static constexpr float kRageFactor = 1.4f;   // of the scene speed (and the animation) once raging

  void Start() override;
  void Update() override;
  void BecomeAngry() override;
  void HitByPlayer(bool jumpOnHead) override;
  void Respawn() override;
  eng::Routine Pause();
  eng::Routine Rage();

 private:
  // The speed it runs at now: the scene's, or faster once a rage has completed.
  float RunSpeed() const { return rageDone_ ? kRageFactor * sceneSpeed : sceneSpeed; }
  void Tint(const eng::Color& c);
  bool rageDone_ = false;
  eng::RoutineHandle pause_, rage_;
  std::vector<eng::Color> colors_;  // the model's own colours, tinted by the pulse
};
