/*
 * Carries a boss fight from waiting through intro, fight and pause to death, with the state held
 * in `started`, `isInCinmeratic`, `activated` and `paused`. The player's touch begins the intro,
 * `Update` begins the fight once no cinematic is running, and `DamageBoss` ends it at zero health.
 * Hooks such as `OnBossStart` come last in their step, after the shared state is set.
 * `currentBoss` is the one boss that game over and revival act on. Managers are looked up at each
 * use, and a missing one is skipped.
 */
#include "game/bosses/boss.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/music_manager.h"
#include "game/level/key.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_manager.h"

#include <cmath>

TWK_COMPONENT(Boss) { DescribeBoss(t); }

// Only the initialiser's side effect matters: it registers `currentBoss` for the static reset
// before any boss exists.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("Boss", "currentBoss", &Boss::currentBoss);
  return true;
}();

bool Boss::IsCurrentBossActive() {
  const Boss* b = currentBoss.get();
  return b && b->activated;
}

void Boss::Awake() {
  // The game-over screen opens only outside a mission: that is when the fight holds.
  GameManager::onGameOver.Listen(*this, [this] {
    // Each boss listens, so this check leaves the event to the current one.
    if (currentBoss.get() == this) PauseBoss();
  });
  GameManager::onPlayerRevived.Listen(*this, [this] {
    if (currentBoss.get() == this) ResumeBoss();
  });
}

void Boss::Start() {
  // A level played for a daily mission has no boss fight at all.
  if (MissionManager::IsMissionValid()) {
    // Returns before `currentBoss` is set, so this boss never becomes the one that the events
    // above act on.
    eng::Destroy(&object());
    return;
  }
  if (eng::Object* model = Model()) {
    anim = model->GetComponent<eng::Animator>();
    if (model->childCount() > 0)
      if (auto* r = model->child(0)->GetComponent<eng::Renderer>()) flash_ = r->sharedMaterial();
    // The size is read before the model is shrunk to nothing, and `BeginIntro` restores it from
    // here. Only x is kept, so the model has to be scaled evenly.
    bossSize = model->transform().localScale().x;
    model->transform().setLocalScale(eng::Vec3(0.0f));
  }
  // The material is shared, so a tint left on it earlier would still show.
  SetFlashColor(eng::Color::White());
  if (eng::Animator* a = anim.get()) a->setEnabled(false);
  body = GetComponent<eng::Rigidbody>();
  target = PlayerController::t;
  currentBoss = this;
}

void Boss::Update() {
  if (isInCinmeratic) {
    const CinematicManager* cm = CinematicManager::instance.get();
    // A missing manager counts as a finished cinematic, so the fight still begins. `BeginFight`
    // clears the flag, which keeps this to one call.
    if (!cm || !cm->isRunning) BeginFight();
  }
  if (activated && !paused) OnBossUpdate();
}

void Boss::OnTriggerEnter(eng::Collider& other) {
  // `BeginIntro` sets `started`, so a second touch falls through to the checks below.
  if (!started && other.object().CompareTag("Player")) {
    BeginIntro();
    return;
  }
  // While `hitAnim` is set no hit counts, so the flash's length is the shortest gap between two
  // hits. An attack refused here still goes on to `TriggerEntered`.
  if (activated && other.object().CompareTag("PlayerAttack") && !invulnerable && !hitAnim) {
    DamageBoss();
    return;
  }
  TriggerEntered(other);
}

void Boss::BeginIntro() {
  started = true;
  isInCinmeratic = true;
  if (PlayerController* p = PlayerController::instance.get()) p->StopVelocity();
  if (eng::Object* trigger = EnableTrigger()) trigger->SetActive(false);
  if (MusicManager* music = MusicManager::Instance()) {
    music->SetFadeDuration(kIntroFade);
    music->StopAll();
  }
  if (eng::Object* model = Model()) model->transform().setLocalScale(eng::Vec3(bossSize));
  if (eng::Animator* a = anim.get()) a->setEnabled(true);
  if (GameManager* gm = GameManager::instance.get()) gm->ResetEnemiesPos();
  // The intro's shots have to be running once this hook is done: the next `Update` that finds no
  // cinematic begins the fight.
  OnBossCinematicEnter();
}

void Boss::BeginFight() {
  isInCinmeratic = false;
  activated = true;
  if (MusicManager* music = MusicManager::Instance()) {
    music->SetFadeDuration(kFightFade);
    music->StopAll();
    music->FadeIn(kBossTrack);
  }
  if (eng::Animator* a = anim.get()) a->SetBool("activated", true);
  OnBossStart();
}

void Boss::PauseBoss() {
  if (!activated) {
    // Solid while the player is dead, so the fight cannot start then.
    if (eng::Object* trigger = EnableTrigger())
      if (auto* c = trigger->GetComponent<eng::Collider>()) c->setTrigger(false);
    return;
  }
  paused = true;
  StopAllRoutines();
  // A death mid-reaction stopped the routine that would clear these: the fight must stay winnable.
  hitAnim = false;
  SetFlashColor(eng::Color::White());
  // The pitch is raised only on the last point, so only then does it need lowering; `ResumeBoss`
  // raises it again.
  if (health == 1) SetMusicPitch(1);
  OnBossPaused();
}

void Boss::ResumeBoss() {
  if (!activated) {
    if (eng::Object* trigger = EnableTrigger())
      if (auto* c = trigger->GetComponent<eng::Collider>()) c->setTrigger(true);
    return;
  }
  // `health` is left alone, so the fight goes on with the points it had. The pause stopped all
  // routines and nothing here restarts them; that is left to the hook at the end.
  paused = false;
  hitAnim = false;
  SetFlashColor(eng::Color::White());
  if (MusicManager* music = MusicManager::Instance()) {
    music->StopAll();
    music->FadeIn(kBossTrack);
  }
  if (health == 1) SetMusicPitch(kLastPointPitch);
  OnBossResumed();
}

void Boss::DamageBoss() {
  // A dead boss takes no more hits: the byte must not wrap round to a full bar.
  if (health == 0) return;
  --health;
  RunHitAnim();
  if (health == 1) SetMusicPitch(kLastPointPitch);
  if (health > 0) {
    OnBossDamaged();
    return;
  }
  // This also stops the flash started above, so the colour has to be set back by hand. `activated`
  // is cleared before the hook, which therefore already sees the fight as over.
  StopAllRoutines();
  activated = false;
  SetFlashColor(eng::Color::White());
  SetMusicPitch(1);
  OnBossDeath();
}

// Pushes the player away along the ground with a lift of 0.8 of the force: a force of 10 towards
// +x gives (10, 8, 0). With the player straight above or below, the flat distance is near 0, so
// only the lift is left and nothing is divided by zero.
void Boss::KnockbackPlayer(float force) {
  PlayerController* p = PlayerController::instance.get();
  if (!p) return;
  p->CancelDiving();
  eng::Vec3 d = p->transform().position() - transform().position();
  d.y = 0;
  const float len = glm::length(d);
  d = len < 0.00001f ? eng::Vec3(0.0f) : d / len;
  p->SetDash(eng::Vec3(d.x * force, 0.8f * force, d.z * force), 0.5f);
}

void Boss::RunHitAnim() { StartRoutine(HitFlash()); }

// Stopping this routine part way skips its last two steps, so whoever stops it must restore the
// colour and, if the fight goes on, clear `hitAnim`.
eng::Routine Boss::HitFlash() {
  hitAnim = true;
  co_await eng::EndOfFrame();
  SetFlashColor(eng::Color(1, 0, 0, 1));
  co_await eng::WaitSeconds(kFlashTime);
  SetFlashColor(eng::Color::White());
  hitAnim = false;
}

eng::Object* Boss::Model() const { return object().childCount() > 0 ? object().child(0) : nullptr; }

eng::Object* Boss::EnableTrigger() const { return object().Find(kEnableTrigger); }

void Boss::SetFlashColor(const eng::Color& c) {
  if (eng::Material* m = flash_.get()) m->setColor(c);
}

// Falls back from the target to the player instance and then to the boss's own place, so callers
// always get a point; in the last case a direction towards it has no length.
eng::Vec3 Boss::PlayerPosition() const {
  if (const eng::Object* p = target.get()) return p->transform().position();
  if (const PlayerController* pc = PlayerController::instance.get()) return pc->transform().position();
  return transform().position();
}

void Boss::Shake(float amplitude, float duration) {
  if (CameraManager* cm = CameraManager::Instance()) cm->ShakeScreen(amplitude, duration);
}

void Boss::ShowBossName(const std::string& key, float delay) {
  if (GameManager* gm = GameManager::instance.get()) gm->ShowBossName(key, delay);
}

void Boss::PlayDefaultMusic() {
  if (MusicManager* music = MusicManager::Instance()) music->PlayDefault();
}

void Boss::SetMusicPitch(float pitch) {
  if (MusicManager* music = MusicManager::Instance()) music->SetPitch(pitch);
}

void Boss::SetFocusTarget(eng::Transform* t) {
  if (CameraManager* cm = CameraManager::Instance()) cm->SetFocusCamTarget(t);
}

void Boss::PlayCinematics(const std::vector<Cinematic>& shots) {
  // An empty list starts nothing, so the manager's present queue is left alone.
  if (shots.empty()) return;
  if (CinematicManager* cm = CinematicManager::instance.get()) cm->StartCinematicQueue(shots);
}

void Boss::Play2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume) {
  if (!clip) return;
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(clip, minPitch, maxPitch, volume);
}

// Returns null when there is no template or the copy fails, so callers have to check. A negative
// `keyID` keeps the id the template came with.
eng::Object* Boss::SpawnKey(const eng::Vec3& pos, int keyID) {
  if (keyPrefab.empty()) {
    eng::log::Warn("{}: no key template, no key left", object().name());
    return nullptr;
  }
  eng::Object* key = eng::World().Instantiate(keyPrefab, pos, eng::kQuatIdentity);
  if (!key) return nullptr;
  if (keyID >= 0)
    if (Key* k = key->GetComponent<Key>()) k->keyID = keyID;
  return key;
}
