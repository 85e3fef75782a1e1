#pragma once
// A test shortcut: anything entering its trigger goes straight to "level_4", without the loading
// screen.
#include "engine/core/component.h"

class TempLevel4 : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
