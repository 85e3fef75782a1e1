#pragma once
// The sphinx's nose: it breaks off under the bear, sinks to its resting height, bursts into dust
// and is gone. The bear standing on it calls in every physics step; only the first call counts,
// so the sound plays once and the fall keeps its speed.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/level/player_collision_detector.h"

namespace eng {
class ParticleSystem;
}

class SphinxNose : public eng::Component, public IPlayerCollisionDetector {
 public:
  static constexpr float kFallSpeed = 1.2f;  // units/s

  float fallDistance = -3;  // local height it sinks to
  eng::Handle<eng::ParticleSystem> particles1, particles2;  // played when it lands
  eng::AudioClipPtr breakSound;
  bool falling = false;

  void Start() override;
  void OnPlayerCollision() override;
  eng::Routine Fall();
};
