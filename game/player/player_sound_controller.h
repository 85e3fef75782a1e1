#pragma once
// The catalogue of the player's one-shot sounds. So far the calls the player makes, which play
// nothing yet.
#include "engine/core/component.h"

class PlayerSoundController : public eng::Component {
 public:
  void PlayJumpSound() {}
  void PlayDoubleJumpSound() {}
  void PlayLongJumpSound() {}
  void PlayDiveSound() {}
  void PlayAttackSound() {}
  void PlayLedgeGrabSound() {}
  void PlayStompInitSound() {}
  void PlayStompHitSound() {}
  void PlayStompBoostSound() {}
  void PlayWoosh() {}
  void PlayClimbSound() {}
  void PlaySwimSound() {}
  void PlayWaterSplashSound() {}
  void PlayDamageSound() {}
  void PlayKnockSound() {}
  void PlayDrowningSound() {}
  void PlayDeathSound() {}
  void PlayFootstepSound(bool isIce) { (void)isIce; }
};
