#pragma once
// The scene's cinematic player. So far only the running state that the pause and input rules
// read: a started shot runs until it is ended; no camera or dialogue is driven yet.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/cinematics/cinematic.h"

class CinematicManager : public eng::Component {
 public:
  static inline eng::Handle<CinematicManager> instance;

  bool isRunning = false;
  Cinematic currentCinematic;

  // Does nothing without a game manager, or while the player is dead unless `evenIfDead`.
  void StartCinematic(const Cinematic& shot, bool evenIfDead = false);
  void EndCinematic();

  void Awake() override { instance = this; }
};
