#pragma once
// A zone that runs scene events when the bear (or the companion played in its place) walks in or
// out, and may remove itself after one.
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <cstdint>

class TriggerAction : public eng::Component {
 public:
  enum class DestroyMode : std::int32_t { DontDestroy = 0, DestroyOnEnter = 1, DestroyOnExit = 2 };

  DestroyMode destroyMode = DestroyMode::DontDestroy;
  eng::Event enterAction, exitAction;

  // Also run by the final world's checkpoint loader.
  void TriggerEnterAction();
  void TriggerExitAction();

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
