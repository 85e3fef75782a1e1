#pragma once
// A zone that plays a queue of shots authored in the scene when the player walks in, and may
// place the player for it. One-shot triggers remember their object's name for the rest of the
// save slot's session (`alreadyPlayed`), so they stay gone on the next visit of the scene.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "game/cinematics/cinematic.h"

#include <string>
#include <vector>

class CinematicTrigger : public eng::Component {
 public:
  std::vector<Cinematic> cinematics;
  eng::Vec3 newPlayerPosition{0.0f};
  float newPlayerAngle = 0;  // yaw, degrees
  eng::Vec3 newPlayerVelocity{0.0f};
  bool useSmoothTransition = true;
  bool movePlayerCameraOnEnd = true;
  bool dontPlayAgain = false;
  bool isIntro = false;
  bool dontDestroy = false;
  bool checkCoinDoor = false;  // gone once this level's bear gate is open
  eng::Event endCallback;
  // Names of the one-shot triggers already played; emptied when a save slot is chosen.
  static inline std::vector<std::string> alreadyPlayed;

  void TriggerCinematic();

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  bool removed_ = false;
};
