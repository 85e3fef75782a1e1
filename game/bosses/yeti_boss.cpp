/*
 * Runs the fight from one endless routine, NextAttack, which picks an attack, waits for that
 * attack's own routine to finish and opens a stun once nextStun has counted down to zero.
 * OnBossUpdate works beside it and reads currentAttack each frame to raise or lower the shield and
 * to turn the yeti, so that field ties the two together. A hit stops the loop and starts a new one
 * with a longer run; a pause lets it end by itself, and a resume starts it again. Death comes in
 * two steps: OnBossDeath begins the ending and DisableBoss clears the arena.
 */
#include "game/bosses/yeti_boss.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(YetiBoss) {
  DescribeBoss(t);
  t.field("attackSequence", &YetiBoss::attackSequence);
  t.field("nextStun", &YetiBoss::nextStun);
  t.field("groundAttackPrefab", &YetiBoss::groundAttackPrefab);
  t.field("snowBallObject", &YetiBoss::snowBallObject);
  t.field("stunParticles", &YetiBoss::stunParticles);
  t.field("groundSound", &YetiBoss::groundSound);
  t.field("focusPoint", &YetiBoss::focusPoint);
  t.field("purpleBearCutscene", &YetiBoss::purpleBearCutscene);
  t.field("keySpawnAnchor", &YetiBoss::keySpawnAnchor);
  t.state("camPos", &YetiBoss::camPos);
  t.state("currentAttack", &YetiBoss::currentAttack);
  t.state("sequenceIndex", &YetiBoss::sequenceIndex);
  t.method("ShakeScreen", &YetiBoss::ShakeScreen);
  t.method("DisableBoss", &YetiBoss::DisableBoss);
  t.method("EnableBodyPartsColliders", &YetiBoss::EnableBodyPartsColliders);
}

namespace {
float Dt() { return eng::Time::deltaTime(); }
// Covers a share of the remaining gap each frame, about 7% at 60 frames per second. The clamp
// makes a frame of 0.25 s or longer land on the target instead of passing it.
float Ease(float from, float to) { return from + (to - from) * std::clamp(4 * Dt(), 0.0f, 1.0f); }
}  // namespace

void YetiBoss::ShakeScreen() { Shake(1, 1); }

eng::Routine YetiBoss::NextAttack() {
  for (;;) {
    // Tested only between attacks: the loop doesn't break off an attack that is already running.
    if (paused) co_return;
    if (currentAttack == 0) co_await eng::WaitSeconds(1);
    // With the default values the first run is 2, 1, 3, 2, 1 and then a stun. The index isn't
    // reset by a stun, so the next run goes on from the sixth entry.
    if (nextStun > 0 && !attackSequence.empty()) {
      // The sequence can be set from data, so a stored index may lie past the end of a shorter
      // list.
      if (sequenceIndex >= attackSequence.size()) sequenceIndex = 0;
      currentAttack = attackSequence[sequenceIndex];
      sequenceIndex = static_cast<std::uint8_t>((sequenceIndex + 1) % attackSequence.size());
      --nextStun;
    } else {
      currentAttack = 0;
    }
    // Back to facing +z; during an attack OnBossUpdate turns it again, while in a stun it stays
    // this way.
    transform().setRotation(eng::kQuatIdentity);
    if (eng::Animator* a = anim.get()) a->SetInteger("attack", currentAttack);
    if (currentAttack == 1) {
      co_await StartRoutine(Attack1());
    } else if (currentAttack == 2) {
      co_await StartRoutine(Attack2());
    } else if (currentAttack == 3) {
      co_await StartRoutine(Attack3());
    } else {
      // Stunned: open to the bear until a hit closes it again.
      invulnerable = false;
      if (eng::ParticleSystem* p = stunParticles.get()) p->Play();
      co_await eng::WaitSeconds(kStunTime);
      // Reached only if no hit came during the stun, as a hit stops this routine. The next stun
      // then follows after just two attacks.
      nextStun = 2;
      if (glm::length(PlayerPosition() - transform().position()) < 6) KnockbackPlayer(25);
    }
  }
}

// One clock, t, spans both phases: the ball grows in the hand, reaching full size at 0.5, and is
// let go at 1.75. It then flies until 3, which is 1.25 s at 40 units per second, or 50 units.
eng::Routine YetiBoss::Attack1() {
  float t = 0;
  eng::Object* model = Model();
  eng::Transform* hand = model ? model->transform().Find(kHandAnchor) : nullptr;
  // Held as a handle because the hand must be checked again after each wait.
  eng::Handle<eng::Object> handObj = hand ? &hand->object() : nullptr;
  co_await eng::WaitSeconds(0.25);
  while (t < 1.75f) {
    if (eng::Object* ball = snowBallObject.get()) {
      ball->transform().setLocalScale(eng::Vec3(std::clamp(2 * t, 0.0f, 1.0f)));
      if (eng::Object* h = handObj.get()) ball->transform().setPosition(h->transform().position());
    }
    t += Dt();
    co_await eng::NextFrame();
  }
  // Aimed once at the moment of release; the ball then flies straight and can be sidestepped.
  if (eng::Object* ball = snowBallObject.get()) ball->transform().LookAt(PlayerPosition());
  // Only the animator gets -1. currentAttack keeps its value, so the shield stays up until the
  // attack's routine is over.
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", -1);
  while (t < 3) {
    if (eng::Object* ball = snowBallObject.get())
      ball->transform().setPosition(ball->transform().position() + ball->transform().forward() * kSnowballSpeed * Dt());
    t += Dt();
    co_await eng::NextFrame();
  }
  ParkSnowball();
}

eng::Routine YetiBoss::Attack2() {
  co_await eng::WaitSeconds(1.5);
  eng::Handle<eng::Object> wave = SpawnWave(0, kWaveStart, eng::Vec3(-90, 0, 0));
  Shake(0.5f, 1);
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", -1);
  Play2DSound(groundSound, 90, 110, 1);
  float t = 0;
  // Two seconds at 16 units per second carry the wave 32 units, from z -80 to -48.
  while (t < 2) {
    if (eng::Object* w = wave.get()) w->transform().Translate(eng::Vec3(0, 0, kWaveSpeed * Dt()), true);
    t += Dt();
    co_await eng::NextFrame();
  }
  if (eng::Object* w = wave.get()) eng::Destroy(w);
}

eng::Routine YetiBoss::Attack3() {
  co_await eng::WaitSeconds(1.5);
  eng::Handle<eng::Object> a = SpawnWave(0, kWaveStartA, eng::Vec3(-90, -90, 0));
  eng::Handle<eng::Object> b = SpawnWave(1, kWaveStartB, eng::Vec3(-90, 90, 0));
  Shake(0.8f, 1);
  if (eng::Animator* an = anim.get()) an->SetInteger("attack", -1);
  Play2DSound(groundSound, 90, 110, 0.9f);
  float t = 0;
  // In 2.5 s each wave covers 40 units: the first goes from x 65 to 25, the second from 35 to 75.
  // They pass each other at x 50 after a little under a second.
  while (t < 2.5f) {
    const float step = kWaveSpeed * Dt();
    if (eng::Object* w = a.get()) w->transform().Translate(eng::Vec3(-step, 0, 0), true);
    if (eng::Object* w = b.get()) w->transform().Translate(eng::Vec3(step, 0, 0), true);
    t += Dt();
    co_await eng::NextFrame();
  }
  if (eng::Object* w = a.get()) eng::Destroy(w);
  if (eng::Object* w = b.get()) eng::Destroy(w);
}

// The slot, 0 or 1, records the wave so that DestroyWaves can remove it on a pause. With no
// template the result is null and the attack simply runs its time without a wave.
eng::Object* YetiBoss::SpawnWave(int slot, const eng::Vec3& at, const eng::Vec3& euler) {
  if (groundAttackPrefab.empty()) return nullptr;
  eng::Object* w = eng::World().Instantiate(groundAttackPrefab, at, eng::Euler(euler));
  groundAttacks[static_cast<std::size_t>(slot)] = w;
  return w;
}

void YetiBoss::OnBossUpdate() {
  const bool attacking = currentAttack != 0;
  if (eng::Object* shield = yetiProtection.get()) {
    const eng::Vec3 p = shield->transform().position();
    shield->transform().setPosition(eng::Vec3(kShieldX, Ease(p.y, attacking ? kShieldUp : kShieldDown), kShieldZ));
  }
  if (eng::Object* c = yetiProtectionCollider.get()) {
    const float s = c->transform().localScale().x;
    c->transform().setLocalScale(eng::Vec3(Ease(s, attacking ? 1.0f : 0.25f)));
  }
  if (eng::Object* f = focusPoint.get())
    f->transform().setPosition((PlayerPosition() + transform().position()) * 0.5f);
  if (attacking) {
    const eng::Vec3 to = PlayerPosition() - transform().position();
    // Turns by only 0.6 of the bear's angle from +z: a bear 45 degrees to the side gives a yaw of
    // 27.
    transform().setRotation(eng::AngleAxis(0.6f * glm::degrees(std::atan2(to.x, to.z)), eng::kVec3Up));
  }
}

void YetiBoss::OnBossCinematicEnter() {
  if (PlayerController* p = PlayerController::instance.get()) p->SetPosition(transform().position() + eng::Vec3(0, 10, 15));
  PlayCinematics(startCinematics);
  Invoke("ShakeScreen", 1.66f);
  ShowBossName(bossName, bossNameDelay);
  if (GameManager* gm = GameManager::instance.get()) gm->ResetEnemiesPos();
}

void YetiBoss::OnBossStart() {
  yetiProtection = eng::World().Find(kProtection);
  yetiProtectionCollider = yetiProtection && yetiProtection->childCount() > 0 ? yetiProtection->child(0) : nullptr;
  if (eng::Object* f = focusPoint.get()) {
    // Kept because OnBossUpdate moves the focus point to midway between bear and yeti, while a
    // resume needs the original camera position.
    camPos = f->transform().position();
    if (CameraManager* cm = CameraManager::Instance()) {
      cm->SetFixedCamTarget(&f->transform());
      cm->SetFixedVCamPosition(camPos);
    }
  }
  SetSecondChildCollider(true);
  if (eng::Collider* c = EntranceCollider()) c->setEnabled(true);
  // Both are detached so that the yeti's turning doesn't carry them along.
  if (eng::Object* ball = snowBallObject.get()) ball->SetParent(nullptr);
  if (eng::Object* f = focusPoint.get()) f->SetParent(nullptr);
  groundAttacks = {};
  lastAttackRoutine = StartRoutine(NextAttack());
}

void YetiBoss::OnBossDamaged() {
  KnockbackPlayer(18);
  invulnerable = true;
  // One hit point left gives 11 attacks and two give 8. Health must not exceed 4 here: 5 would
  // give -1, which the cast turns into 255. Set before the restart so that the new loop counts
  // from it.
  nextStun = static_cast<std::uint8_t>(14 - 3 * health);
  RestartLoop();
  if (eng::ParticleSystem* p = stunParticles.get()) p->Clear();
}

void YetiBoss::RestartLoop() {
  // Without the stop two loops would run side by side, and the old one would set nextStun back to
  // 2 when its stun ended.
  StopRoutine(lastAttackRoutine);
  lastAttackRoutine = StartRoutine(NextAttack());
}

void YetiBoss::OnBossDeath() {
  KnockbackPlayer(15);
  if (eng::ParticleSystem* p = stunParticles.get()) p->Clear();
  if (eng::Animator* a = anim.get()) a->SetTrigger("dead");
  if (CutsceneAnimationController* c = purpleBearCutscene.get()) c->PlayAnimation();
  if (eng::Object* c = yetiProtectionCollider.get()) c->SetActive(false);
  if (auto* own = GetComponent<eng::Collider>()) own->setEnabled(false);
}

void YetiBoss::DisableBoss() {
  if (eng::Object* anchor = keySpawnAnchor.get()) SpawnKey(anchor->transform().position(), kKeyID);
  else SpawnKey(transform().position() + eng::Vec3(0, 1, 10), kKeyID);
  SetFlashColor(eng::Color::White());
  PlayDefaultMusic();
  if (eng::Collider* c = EntranceCollider()) c->setEnabled(false);
  if (eng::Object* shield = yetiProtection.get()) eng::Destroy(shield);
  SetMusicPitch(1);
  EnableBodyPartsColliders();
  if (CameraManager* cm = CameraManager::Instance()) cm->SetFixedCamTarget(nullptr);
  // Removes only this component, not its object, so the model stays in the scene with the part
  // colliders enabled above. It comes last because the steps before it use the component's
  // handles.
  eng::Destroy(this);
}

void YetiBoss::EnableBodyPartsColliders() {
  eng::Object* model = Model();
  if (!model) return;
  for (int i = 0; i < model->childCount(); ++i)
    if (auto* c = model->child(i)->GetComponent<eng::Collider>()) c->setEnabled(true);
}

void YetiBoss::OnBossPaused() {
  // An attack still under way copes with this, since it checks its wave's handle on every frame.
  DestroyWaves();
  ParkSnowball();
}

void YetiBoss::OnBossResumed() {
  // Guarantees at least two attacks before a stun after a resume: 0 becomes 2, while 8 stays 8.
  nextStun = std::max<std::uint8_t>(nextStun, 2);
  currentAttack = 0;
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", 0);
  if (CameraManager* cm = CameraManager::Instance()) {
    cm->SetFixedCamTarget(&transform());
    cm->SetFixedVCamPosition(camPos);
  }
  lastAttackRoutine = StartRoutine(NextAttack());
}

void YetiBoss::ParkSnowball() {
  if (eng::Object* ball = snowBallObject.get()) ball->transform().setPosition(kSnowballRest);
}

void YetiBoss::DestroyWaves() {
  for (auto& w : groundAttacks) {
    if (eng::Object* o = w.get()) eng::Destroy(o);
    w.reset();
  }
}

void YetiBoss::SetSecondChildCollider(bool on) {
  if (object().childCount() < 2) return;
  if (auto* c = object().child(1)->GetComponent<eng::Collider>()) c->setEnabled(on);
}

eng::Collider* YetiBoss::EntranceCollider() const {
  eng::Object* o = eng::World().Find(kEntranceCollider);
  return o ? o->GetComponent<eng::BoxCollider>() : nullptr;
}
