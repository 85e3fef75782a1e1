#pragma once
// The catalogue of the player's one-shot sounds. Each plays as a 2D sound through the game
// manager at the effects volume, with a pitch range in percent; while the tiny-bear cosmetic is
// worn the voice sounds are pitched 1.5 times higher.
#include "engine/audio/clip.h"
#include "engine/core/component.h"

#include <vector>

class PlayerSoundController : public eng::Component {
 public:
  // Scene clips.
  std::vector<eng::AudioClipPtr> jump, doubleJump;
  eng::AudioClipPtr attack;
  std::vector<eng::AudioClipPtr> longJump;
  eng::AudioClipPtr dive, ledgeGrab, stompInit, stompHit, stompBoost, woosh;
  std::vector<eng::AudioClipPtr> footstep, footstepIce, climb;
  eng::AudioClipPtr swim, waterSplash, damage, knock, death;

  // 1.5 with the tiny-bear cosmetic, else 1.
  float GetPitchFactor() const;

  void PlayJumpSound();
  void PlayDoubleJumpSound();
  void PlayLongJumpSound();
  void PlayDiveSound();
  void PlayAttackSound();
  void PlayLedgeGrabSound();
  // The woosh follows by name half a second later.
  void PlayStompInitSound();
  void PlayStompHitSound();
  void PlayStompBoostSound();
  void PlayWoosh();
  void PlayFootstepSound(bool isIce);
  void PlayClimbSound();
  void PlaySwimSound();
  void PlayWaterSplashSound();
  void PlayDamageSound();
  void PlayKnockSound();
  void PlayDrowningSound();
  void PlayDeathSound();

 private:
  // Pitch in percent; `scaled` applies the pitch factor.
  void Play(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume, bool scaled) const;
  void PlayRandom(const std::vector<eng::AudioClipPtr>& clips, float minPitch, float maxPitch, float volume,
                  bool scaled) const;
};
