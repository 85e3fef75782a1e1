#pragma once
// The player's hearts, death and revive. So far the counting and the two flows the game
// manager takes over; the hearts display comes later.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class HealthManager : public eng::Component {
 public:
  static inline eng::Handle<HealthManager> instance;
  // Six hearts instead of three; lasts for the process.
  static inline bool doubleLife = false;

  bool isPlayerDead = false;
  int health = 3;

  int GetMaxHealth() const { return doubleLife ? 6 : 3; }
  int GetHealth() const { return health; }
  void SetHealth(int h);
  void IncreaseHealth() { SetHealth(health + 1); }
  // Death at zero.
  void DecreaseHealth();
  bool IsFullHealth() const { return health + (doubleLife ? 0 : 3) == 6; }

  // Ignored while dead; in the arcade the hearts refill and the player goes back to its start.
  void Death();
  // Refused in the hub.
  void Revive();

  // A health manager exists and its player is dead.
  static bool IsPlayerDead() { return instance && instance->isPlayerDead; }

  void Awake() override { instance = this; }
};
