#pragma once
// A trail left on the ground (the dust): the item stays at the bear's feet without turning and
// emits only while the player stands on stable ground.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class ParticleSystem;
}

class GroundParticlesSpawner : public eng::Component {
 public:
  eng::Handle<eng::ParticleSystem> _particleSystem;
  float _particleAmount = 0;  // particles per unit moved, as authored

  void Start() override;
  void LateUpdate() override;
};
