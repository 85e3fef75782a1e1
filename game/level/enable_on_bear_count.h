#pragma once
// An object that exists only once the slot has freed enough bears.
#include "engine/core/component.h"

class EnableOnBearCount : public eng::Component {
 public:
  int bearCountCondition = 0;

  void Start() override;
};
