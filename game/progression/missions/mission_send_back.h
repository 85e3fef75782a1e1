#pragma once
// Sending the bear back during a mission: a screen wipe that costs a heart, behind which the bear
// returns to its restart point and the free camera lines up behind it. Mission objects add their
// own step to the wipe's action (unfreezing, re-arming rings).
#include "game/cinematics/teleport_parameters.h"

#include <functional>

class MissionSendBack {
 public:
  // The request: the wipe alone (the action moves the bear), with damage on arrival.
  static TeleportParameters Parameters(std::function<void()> extra = {});
  // The bear to its restart point and the free camera just behind it.
  static void ResetPlayer();
  // Starts the wipe now, or after `delay` game seconds. Nothing without a teleport manager.
  static void Now(std::function<void()> extra = {});
  static void After(float delay, std::function<void()> extra = {});
  // A wipe runs, or the bear is frozen waiting for one: a second send-back would cost twice.
  static bool Busy();
};
