#pragma once
// The stored settings and the options screen. So far only whether the control-remapping screen
// is open: it never is yet. Its frame step runs after the game manager's.
#include "engine/core/component.h"

class SettingsManager : public eng::Component {
 public:
  static constexpr int kExecutionOrder = -40;

  bool controlMapperOpened = false;

  bool IsControlMapperOpened() const { return controlMapperOpened; }
};
