#pragma once
// Bursts of particles called by a model's animation events.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace eng {
class ParticleSystem;
}

class AnimationParticlesEvent : public eng::Component {
 public:
  std::vector<eng::Handle<eng::ParticleSystem>> particles;

  void TriggerParticles();
};
