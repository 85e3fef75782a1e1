#pragma once
// The manager of every gameplay scene. So far only the statics that the save, the missions and
// the shared helpers read; with no scene manager, `instance` is none.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

#include <cstdint>
#include <string>

class UINavManager;

class GameManager : public eng::Component {
 public:
  static inline eng::Handle<GameManager> instance;
  // Name of the running gameplay scene.
  static inline std::string currentLevel = "hub";
  // The game is paused.
  static inline bool pause = false;

  // The heads-up display root.
  eng::Handle<eng::Object> playerUI;

  // The heads-up display object is itself active.
  bool IsPlayerUIActive() const { return playerUI && playerUI->activeSelf(); }

  // The navigation manager on the manager's object; none without a manager.
  static UINavManager* GetNavManager();
  // The last character of `currentLevel` as a digit ("level_3" gives 3); 0 otherwise.
  static std::uint8_t GetLevelSuffix();
  // Freed bears of the running level in the current slot; 0 outside the levels.
  static int GetSavedBearCountInCurrentLevel();
};
