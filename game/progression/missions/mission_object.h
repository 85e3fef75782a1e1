#pragma once
// An object that belongs to the daily missions only (a ramp, a wall of a course): kept, without
// this component, while a mission runs in the level; removed otherwise.
#include "engine/core/component.h"

class MissionObject : public eng::Component {
 public:
  void Start() override;
};
