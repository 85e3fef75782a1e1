/*
 * Turns each call for a player sound into a clip, a pitch range and a volume for the game manager.
 * The public methods hold the numbers and pass them to Play, directly or through PlayRandom, which
 * first draws one clip from a list. Play drops the request when there is no game manager or the
 * clip is missing, so a sound left out in the scene is simply silent.
 */
#include "game/player/player_sound_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(PlayerSoundController) {
  t.field("jump", &PlayerSoundController::jump);
  t.field("doubleJump", &PlayerSoundController::doubleJump);
  t.field("attack", &PlayerSoundController::attack);
  t.field("longJump", &PlayerSoundController::longJump);
  t.field("dive", &PlayerSoundController::dive);
  t.field("ledgeGrab", &PlayerSoundController::ledgeGrab);
  t.field("stompInit", &PlayerSoundController::stompInit);
  t.field("stompHit", &PlayerSoundController::stompHit);
  t.field("stompBoost", &PlayerSoundController::stompBoost);
  t.field("woosh", &PlayerSoundController::woosh);
  t.field("footstep", &PlayerSoundController::footstep);
  t.field("footstepIce", &PlayerSoundController::footstepIce);
  t.field("climb", &PlayerSoundController::climb);
  t.field("swim", &PlayerSoundController::swim);
  t.field("waterSplash", &PlayerSoundController::waterSplash);
  t.field("damage", &PlayerSoundController::damage);
  t.field("knock", &PlayerSoundController::knock);
  t.field("death", &PlayerSoundController::death);
  t.method("PlayWoosh", &PlayerSoundController::PlayWoosh);
}

// Looked up again at each call, so a change of cosmetic counts from the next sound on; without a
// controller on this object the factor is 1.
float PlayerSoundController::GetPitchFactor() const {
  const PlayerController* p = GetComponent<PlayerController>();
  return p && p->hasTinyBearCosmetic ? 1.5f : 1.0f;
}

// The factor moves both ends of the range: a jump's 90 to 110 becomes 135 to 165.
void PlayerSoundController::Play(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume,
                                 bool scaled) const {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !clip) return;
  const float f = scaled ? GetPitchFactor() : 1.0f;
  gm->Create2DSound(clip, minPitch * f, maxPitch * f, volume);
}

void PlayerSoundController::PlayRandom(const std::vector<eng::AudioClipPtr>& clips, float minPitch, float maxPitch,
                                       float volume, bool scaled) const {
  // An empty list has no valid index to draw, so it must leave here.
  if (clips.empty()) return;
  Play(clips[eng::Random::Range(0, static_cast<int>(clips.size()))], minPitch, maxPitch, volume, scaled);
}

void PlayerSoundController::PlayJumpSound() { PlayRandom(jump, 90, 110, 1, true); }

void PlayerSoundController::PlayDoubleJumpSound() {
  // Unscaled, so the woosh stays at 90 to 110 even when the factor raises the clip played with it.
  Play(woosh, 90, 110, 1, false);
  PlayRandom(doubleJump, 110, 130, 1, true);
}

void PlayerSoundController::PlayLongJumpSound() { PlayRandom(longJump, 90, 110, 1, true); }

void PlayerSoundController::PlayDiveSound() {
  Play(woosh, 90, 110, 1, false);
  Play(dive, 80, 120, 1, true);
}

void PlayerSoundController::PlayAttackSound() { Play(attack, 90, 110, 1, true); }
void PlayerSoundController::PlayLedgeGrabSound() { Play(ledgeGrab, 120, 140, 1, true); }

void PlayerSoundController::PlayStompInitSound() {
  Play(stompInit, 90, 110, 1, true);
  // Invoke finds the method by the name registered above; the two strings must stay equal.
  Invoke("PlayWoosh", 0.5f);
}

void PlayerSoundController::PlayStompHitSound() { Play(stompHit, 90, 110, 1, true); }
void PlayerSoundController::PlayStompBoostSound() { Play(stompBoost, 90, 110, 1, true); }
void PlayerSoundController::PlayWoosh() { Play(woosh, 90, 110, 1, false); }

void PlayerSoundController::PlayFootstepSound(bool isIce) {
  // The lists do not stand in for each other: with no ice clips a step on ice is silent.
  PlayRandom(isIce ? footstepIce : footstep, 80, 120, isIce ? 0.1f : 0.55f, true);
}

void PlayerSoundController::PlayClimbSound() { PlayRandom(climb, 80, 120, 0.4f, false); }
void PlayerSoundController::PlaySwimSound() { Play(swim, 90, 120, 0.2f, false); }
void PlayerSoundController::PlayWaterSplashSound() { Play(waterSplash, 90, 110, 1, false); }
void PlayerSoundController::PlayDamageSound() { Play(damage, 120, 140, 1, true); }
void PlayerSoundController::PlayKnockSound() { Play(knock, 100, 120, 1, true); }
// Shares the damage clip and range, so replacing that clip changes both sounds.
void PlayerSoundController::PlayDrowningSound() { Play(damage, 120, 140, 1, true); }
void PlayerSoundController::PlayDeathSound() { Play(death, 80, 100, 1, true); }
