#pragma once
// The screen wipe behind which the player is moved across a level: a full-screen image fills in
// radially (about a third of a second), the player, the cameras and the enemies are moved and the
// request's action runs while the screen is covered, and the image empties again. The game cannot
// be paused and the player is invulnerable from the start of the wipe to its end.
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/cinematics/teleport_parameters.h"
#include "game/core/singleton_behavior.h"

namespace eng {
class UIImage;
}

class TeleportManager : public SingletonBehavior<TeleportManager> {
 public:
  static constexpr float kWipeSpeed = 3.0f;  // fill per second

  eng::Handle<eng::UIImage> transitionUI;
  bool _isTeleporting = false;

  bool IsTeleporting() const { return _isTeleporting; }
  // A second request while one runs is not refused here; callers test IsTeleporting.
  void TeleportPlayer(TeleportParameters parameters);
  void TeleportPlayerDelayed(float delay, TeleportParameters parameters);

  eng::Routine Transition(TeleportParameters parameters, float delay);
};
