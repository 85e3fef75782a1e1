#pragma once
// The base of the level bosses: what every fight shares. The boss stays hidden (its model at scale
// zero, its animator off) until the player walks into its "Enable Trigger" child; the concrete
// boss then plays its introduction, and when that cinematic is over the fight starts with the
// "Boss" music. Three hit points, each hit with a reaction during which no further hit counts;
// the last starts the death. The fight pauses while the player is dead (the game-over screen) and
// resumes on a revive; the base listens for both itself.
//
// Object layout: a rigid body and its colliders on the boss; child 0 is the model with the
// animator (bool "activated"); child 0 of the model draws with the material tinted for the hit
// flash (shared: whatever else uses it flashes too); the child "Enable Trigger" starts the fight.
// Concrete bosses fill in the hooks, which default to doing nothing.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "game/cinematics/cinematic.h"

#include <cstdint>
#include <string>
#include <vector>

class Boss : public eng::Component {
 public:
  static constexpr const char* kEnableTrigger = "Enable Trigger";
  static constexpr const char* kBossTrack = "Boss";
  static constexpr float kLastPointPitch = 1.06f;  // the music at the last hit point
  static constexpr float kFlashTime = 1;           // seconds of red on a hit
  static constexpr float kIntroFade = 1;           // music fade when the intro starts, seconds
  static constexpr float kFightFade = 0.25f;       // music fade when the fight starts, seconds

  // The boss whose first frame ran last; a destroyed one reads as none.
  static inline eng::Handle<Boss> currentBoss;

  std::string bossName;     // translation key of the banner's name
  float bossNameDelay = 1;  // seconds before the name shows
  bool started = false;     // the player entered the start trigger
  bool activated = false;   // the fight runs (end of the intro to the last hit)
  bool paused = false;      // the player is dead mid-fight
  bool isInCinmeratic = false;
  float bossSize = 1;       // the model's full scale, read on the first frame
  std::uint8_t health = 3;
  bool invulnerable = true;  // the player's attack does not hurt it
  bool hitAnim = false;      // a hit reaction runs: no further hit counts
  eng::Handle<eng::Object> target;  // the player
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Rigidbody> body;
  std::vector<Cinematic> startCinematics;
  std::vector<Cinematic> deathCinematic;
  std::string keyPrefab;  // template of the key a beaten boss leaves

  static Boss* GetCurrentBoss() { return currentBoss.get(); }
  static bool IsCurrentBossActive();

  // The player died outside a mission / was revived. Safe at any stage: before the fight they
  // only make the start trigger solid and a trigger again.
  virtual void PauseBoss();
  virtual void ResumeBoss();
  void DamageBoss();
  // Throws the player away from the boss, flat, with a lift of 0.8 x force, for 0.5 s.
  void KnockbackPlayer(float force);

  // Hooks, called by the base in this order of the fight.
  virtual void OnBossCinematicEnter() {}
  virtual void OnBossStart() {}
  virtual void OnBossUpdate() {}
  virtual void OnBossDamaged() {}
  virtual void OnBossDeath() {}
  virtual void OnBossPaused() {}
  virtual void OnBossResumed() {}
  // Trigger contacts the base does not use.
  virtual void TriggerEntered(eng::Collider& /*other*/) {}
  // The hit reaction; the base flashes the model red for a second.
  virtual void RunHitAnim();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

 protected:
  eng::Routine HitFlash();
  // The model (child 0), its flash material, and the start trigger.
  eng::Object* Model() const;
  eng::Object* EnableTrigger() const;
  void SetFlashColor(const eng::Color& c);
  eng::Vec3 PlayerPosition() const;
  // Shorthands for the scene's managers; each does nothing without its manager.
  static void Shake(float amplitude, float duration);
  static void ShowBossName(const std::string& key, float delay);
  static void PlayDefaultMusic();
  static void SetMusicPitch(float pitch);
  static void SetFocusTarget(eng::Transform* t);
  static void PlayCinematics(const std::vector<Cinematic>& shots);
  static void Play2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume);
  // A key from `keyPrefab` at `pos`, identity rotation; `keyID` set unless negative.
  eng::Object* SpawnKey(const eng::Vec3& pos, int keyID);

 private:
  void BeginIntro();
  void BeginFight();
  eng::MaterialRef flash_;
};

// What every boss type registers of the base: a type's registration holds its own entries only.
template <class T>
void DescribeBoss(eng::TypeBuilder<T>& t) {
  t.field("bossName", &Boss::bossName);
  t.field("bossNameDelay", &Boss::bossNameDelay);
  t.field("health", &Boss::health);
  t.field("invulnerable", &Boss::invulnerable);
  t.field("startCinematics", &Boss::startCinematics);
  t.field("deathCinematic", &Boss::deathCinematic);
  t.field("keyPrefab", &Boss::keyPrefab);
  t.state("started", &Boss::started);
  t.state("activated", &Boss::activated);
  t.state("paused", &Boss::paused);
  t.state("isInCinmeratic", &Boss::isInCinmeratic);
  t.state("bossSize", &Boss::bossSize);
  t.state("hitAnim", &Boss::hitAnim);
  t.method("PauseBoss", &Boss::PauseBoss);
  t.method("ResumeBoss", &Boss::ResumeBoss);
  t.method("DamageBoss", &Boss::DamageBoss);
  t.method("KnockbackPlayer", &Boss::KnockbackPlayer);
}
