#pragma once
// Brings the paper plane nearest to the spawner back to the pose of the spawner's first child
// when the bear walks in, so a plane that crashed far away can be flown again.
#include "engine/core/component.h"

class PlaneSpawner : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};
