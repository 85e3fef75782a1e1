#pragma once
// A zone around a tower: the focus camera follows the player and looks at `target`, which is kept
// at the player's height. Straying more than 30 units (horizontally) from the zone's origin drops
// the focus camera until the player leaves and enters again.
#include "engine/core/handle.h"
#include "game/core/player_trigger.h"

namespace eng {
class Object;
}

class TowerCamera : public PlayerTrigger {
 public:
  static constexpr float kMaxDistanceSq = 900.0f;

  eng::Handle<eng::Object> target;

  void OnPlayerEnter() override;
  void OnPlayerExit() override;
  void LateUpdate() override;

 private:
  bool dropped_ = false;  // the focus camera was dropped for distance during this visit
};
