#pragma once
// The persistent loading screen. So far only the flag that input and menus read.
#include "engine/core/component.h"

class LevelLoader : public eng::Component {
 public:
  // A scene change is under way.
  static inline bool isLoading = false;
};
