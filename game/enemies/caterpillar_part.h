#pragma once
// One body segment of the caterpillar: a stomp on it or the bear standing on it hits the
// caterpillar and squashes the segment; its feet animator steps out of phase with its neighbours.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/level/player_collision_detector.h"
#include "game/level/stomp_detector.h"

namespace eng {
class Animator;
}
class CaterpillarAI;

class CaterpillarPart : public StompDetector, public IPlayerCollisionDetector {
 public:
  eng::Handle<CaterpillarAI> _caterpillarAI;
  eng::Handle<eng::Animator> feetAnimator;  // optional: bools "odd", "grounded"

  // Keeps the segment's "Damage" tag (the stomp finds the segment by its component).
  void Start() override;
  void OnPlayerStomp() override;
  void OnPlayerCollision() override;
  void SetOddAnimation(bool odd);
  void SetGroundedAnimation(bool grounded);
  void SetAnimationSpeed(float speed);
  eng::Routine Squash();

 private:
  void Hit();
};
