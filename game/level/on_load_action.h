#pragma once
// Runs a scene event on the scene's first frame, then may remove its object.
#include "engine/core/component.h"
#include "engine/core/event.h"

class OnLoadAction : public eng::Component {
 public:
  eng::Event loadAction;
  bool destroyAfterExecution = false;

  void TriggerLoadAction();

  void Start() override { TriggerLoadAction(); }
};
