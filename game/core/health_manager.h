#pragma once
// The player's hearts, death and revive, and the hearts display of the heads-up display: a filled
// indicator easing toward health / maximum, the number of hearts and a short change animation.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <string>

namespace eng {
class UIImage;
class ClipPlayer;
class Text;
}  // namespace eng

class HealthManager : public eng::Component {
 public:
  static inline eng::Handle<HealthManager> instance;

  bool isPlayerDead = false;
  // Scene: the display. When unset they are taken from the game manager's "Canvas/Player UI/Health"
  // (its image, its clip player and the text of its child "Number").
  eng::Handle<eng::UIImage> healthIndicatorImage;
  eng::Handle<eng::ClipPlayer> healthIndicatorAnimation;
  eng::Handle<eng::Text> healthNumberDisplay;
  int health = 3;
  // Six hearts instead of three; lasts for the process, through deaths and scene changes.
  static inline bool doubleLife = false;
  std::string doubleLifeSprite;  // scene: the indicator picture for six hearts
  eng::RoutineHandle lastAnimRoutine;

  // Six hearts while the companion is played, whatever the slot's doubleLife says.
  bool companionHearts = false;

  int GetMaxHealth() const { return doubleLife || companionHearts ? 6 : 3; }
  int GetHealth() const { return health; }
  void SetHealth(int h);
  void IncreaseHealth() { SetHealth(health + 1); }
  // Death at zero.
  void DecreaseHealth();
  bool IsFullHealth() const { return health + (GetMaxHealth() == 6 ? 0 : 3) == 6; }
  void DisplayDoubleLife();

  // Ignored while dead; in the arcade the hearts refill and the player goes back to its start.
  void Death();
  // Refused in the hub.
  void Revive();

  // A health manager exists and its player is dead.
  static bool IsPlayerDead() { return instance && instance->isPlayerDead; }

  void Awake() override { instance = this; }
  void Start() override;

 private:
  void UpdateDisplay();
  eng::Routine FillAnimation(float target);
};
