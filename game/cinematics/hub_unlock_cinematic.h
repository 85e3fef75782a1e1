#pragma once
// The hub's area-unlock cinematics: on a hub visit, once for each newly reached threshold of freed
// bears, the camera glides toward the area that opened while the companion announces it. Child i
// of the object is the camera's start pose of unlock i, its forward the travel direction. Unlocks
// play in index order, one after the other; each is shown once per save slot.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/save_layout.h"

#include <array>
#include <string>

class HubUnlockCinematic : public eng::Component {
 public:
  // Freed bears needed per unlock, in unlock order.
  static constexpr std::array<int, save_layout::kUnlockCinematicCount> prices = {6, 22, 4, 8, 12};
  static constexpr float kTravel = 30.0f;        // units the camera glides along the marker's forward
  static constexpr float kStartFov = 70.0f;      // degrees, narrowing by kFovNarrowing while it glides
  static constexpr float kFovNarrowing = 20.0f;
  static constexpr float kRestFov = 60.0f;
  static constexpr float kRetryDelay = 1.0f;     // s before a check retries a refused shot

  std::array<std::string, save_layout::kUnlockCinematicCount> names = {"ui_arcade_world", "ui_hive", "ui_level2", "ui_level3", "ui_level4"};
  int cinematicDuration = 5;  // seconds
  int recursionLevel = 0;     // checks run in this visit

  static int GetUnlockCount() { return static_cast<int>(prices.size()); }

  void CheckUnlockCinematic();
  void ShowCinematic(int index);
  eng::Routine CameraMovement(int index);

  void Start() override;
};
