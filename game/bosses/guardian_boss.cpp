/*
 * Runs a walking boss whose fight is a small state machine held in currentAttack and hitAnim.
 * OnBossUpdate turns and moves the body, and starts the Swipe and Slam routines once
 * nextNearAttack and nextGroundAttack have passed. Those routines claim currentAttack, drive the
 * animator's "attack" integer and clear both when done; meanwhile the body is held still. A tagged
 * block brings on HitReaction, which drops the attack, stuns the boss and then calls minions. The
 * Footsteps loop ends by itself during an attack or a stun, so Swipe, Slam and HitReaction start
 * it again as they finish.
 */
#include "game/bosses/guardian_boss.h"

#include "engine/camera/camera.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/music_manager.h"
#include "game/enemies/enemy_base.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(GuardianBoss) {
  DescribeBoss(t);
  t.field("speed", &GuardianBoss::speed);
  t.field("rotSpeed", &GuardianBoss::rotSpeed);
  t.field("groundAttackPrefab", &GuardianBoss::groundAttackPrefab);
  t.field("hammerSound", &GuardianBoss::hammerSound);
  t.field("footstepSound", &GuardianBoss::footstepSound);
  t.field("minionPrefab", &GuardianBoss::minionPrefab);
  t.field("bridge", &GuardianBoss::bridge);
  t.field("attackSequence", &GuardianBoss::attackSequence);
  t.state("dir", &GuardianBoss::dir);
  t.state("nextGroundAttack", &GuardianBoss::nextGroundAttack);
  t.state("nextNearAttack", &GuardianBoss::nextNearAttack);
  t.state("currentAttack", &GuardianBoss::currentAttack);
  t.state("startPos", &GuardianBoss::startPos);
  t.state("sequenceIndex", &GuardianBoss::sequenceIndex);
  // Invoke starts these two by name, so a rename has to change the strings here and at the calls.
  t.method("WakeUpAnim", &GuardianBoss::WakeUpAnim);
  t.method("DeathCinematic", &GuardianBoss::DeathCinematic);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
float SqrDist(const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec3 d = a - b;
  return glm::dot(d, d);
}
}  // namespace

// Tests height and the inner edge only; the outer edge is the sphere collider's own radius. At r =
// 12 a bear on the ground 11 away is on the rim (11 > 10), while one 5 away is inside it and
// spared. One 30 away also gives true, but the sphere does not reach that far.
bool GuardianBoss::RingHits(const eng::Vec3& ring, float r, const eng::Vec3& player) {
  return player.y - ring.y < kRingHeight && glm::length(player - ring) > r - kRingBand;
}

void GuardianBoss::Awake() {
  Boss::Awake();
  SetChildrenShown(false);
  // OnBossResumed puts the guardian back here, so the position is taken before the fight can move
  // it.
  startPos = transform().position();
  SetCapsule(false);
}

void GuardianBoss::SetChildrenShown(bool shown) {
  for (int i = 0; i < 2 && i < object().childCount(); ++i) object().child(i)->SetActive(shown);
}

void GuardianBoss::SetCapsule(bool on) {
  if (auto* c = GetComponent<eng::CapsuleCollider>()) c->setEnabled(on);
}

void GuardianBoss::SetAttackParam(int v) {
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", v);
}

void GuardianBoss::FocusOnPoint() { SetFocusTarget(transform().Find(kFocusPoint)); }

void GuardianBoss::WakeUpAnim() {
  if (eng::Animator* a = anim.get()) a->SetBool("activated", true);
}

void GuardianBoss::OnBossCinematicEnter() {
  SetChildrenShown(true);
  if (PlayerController* p = PlayerController::instance.get()) {
    p->StopVelocity();
    p->SetPosition(transform().position() + eng::Vec3(0, 25, 35));
  }
  if (eng::Object* trigger = EnableTrigger()) trigger->SetActive(false);
  PlayCinematics(startCinematics);
  if (MusicManager* music = MusicManager::Instance()) music->StopAll();
  if (eng::Object* tomb = eng::World().Find(kTomb)) eng::Destroy(tomb);
  if (eng::Object* fx = eng::World().Find(kSpawnParticles))
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
  Shake(1, 2);
  ShowBossName(bossName, bossNameDelay);
  Invoke("WakeUpAnim", 2);
}

void GuardianBoss::OnBossStart() {
  SetCapsule(true);
  // With the default table and sequenceIndex at 0, the first slam is due 5 s into the fight.
  nextGroundAttack = Now() + NextSlamWait();
  FocusOnPoint();
  footsteps_ = StartRoutine(Footsteps());
}

void GuardianBoss::OnBossUpdate() {
  const eng::Vec3 pos = transform().position();
  const eng::Vec3 player = PlayerPosition();
  const eng::Quat targetRot = eng::AngleAxis(glm::degrees(std::atan2(player.x - pos.x, player.z - pos.z)), eng::kVec3Up);
  const eng::Quat newRot = eng::RotateTowards(transform().rotation(), targetRot, rotSpeed * eng::Time::deltaTime());
  // The velocity is replaced as a whole, so the -2 supplies the downward motion while it walks
  // forward at speed.
  dir = newRot * eng::Vec3(0, -2, speed);
  eng::Rigidbody* rb = body.get();
  if (currentAttack != 0 || hitAnim) {
    if (rb) rb->setVelocity(eng::Vec3(0.0f));
  } else {
    if (rb) rb->setVelocity(dir);
    // The ranges are squared: 200 is about 14.1 units, and 40 for the push below about 6.3. When
    // both attacks are due in one frame, the routine that runs first claims currentAttack and the
    // other returns at its first line.
    if (SqrDist(player, pos) < kSwipeRange && Now() > nextNearAttack) StartRoutine(Swipe());
    if (Now() > nextGroundAttack) StartRoutine(Slam());
  }
  // The facing is frozen during a slam, so the ring appears where the hammer was aimed; a swipe
  // keeps turning after the bear.
  if (currentAttack != 1 && !hitAnim) transform().setRotation(newRot);
  if (SqrDist(player, pos) < kPushRange) KnockbackPlayer(20);
}

eng::Routine GuardianBoss::Swipe() {
  if (currentAttack != 0) co_return;
  currentAttack = 2;
  SetAttackParam(2);
  co_await eng::WaitSeconds(2.5);
  // Keeps a slam that fell due during the swipe from following it at once.
  nextGroundAttack = Now() + 2;
  SetAttackParam(0);
  nextNearAttack = Now() + 1;
  currentAttack = 0;
  footsteps_ = StartRoutine(Footsteps());
}

eng::Routine GuardianBoss::Slam() {
  if (currentAttack != 0) co_return;
  currentAttack = 1;
  SetAttackParam(1);
  co_await eng::WaitSeconds(3);
  // A hit during the 3 s wind-up cancels the impact: no shake, ring or sound.
  if (!hitAnim) {
    Shake(1, 1.5f);
    StartRoutine(ShockRing());
    Play2DSound(hammerSound, 90, 110, 1);
  }
  co_await eng::WaitSeconds(1);
  // Steps through the table and wraps: index 0 goes to 1, giving a 3 s wait, and 11 goes back to
  // 0. The wait counts from the end of this slam, not from its start.
  sequenceIndex = static_cast<std::uint8_t>((sequenceIndex + 1) % attackSequence.size());
  nextGroundAttack = Now() + NextSlamWait();
  SetAttackParam(0);
  currentAttack = 0;
  footsteps_ = StartRoutine(Footsteps());
}

eng::Routine GuardianBoss::ShockRing() {
  if (groundAttackPrefab.empty()) co_return;
  const eng::Vec3 at = transform().position() + transform().forward() * 15.0f;
  groundAttack = eng::World().Instantiate(groundAttackPrefab, at, eng::Euler(90, 0, 0));
  float r = kRingStart;
  const float end = Now() + kRingLife;
  // Clearing the handle in DestroyRing also ends this loop. Left to run, the radius grows from 2
  // by 20 per second to about 102 after 5 s.
  while (Now() < end && groundAttack) {
    r += kRingGrowth * eng::Time::deltaTime();
    if (auto* sphere = groundAttack->GetComponent<eng::SphereCollider>()) {
      sphere->radius = r;
      // A sphere is solid, so it is switched on only while the bear is at the rim or beyond;
      // otherwise standing inside the ring or jumping over it would count as contact.
      sphere->setEnabled(RingHits(groundAttack->transform().position(), r, PlayerPosition()));
    }
    co_await eng::EndOfFrame();
  }
  DestroyRing();
}

eng::Routine GuardianBoss::Footsteps() {
  for (;;) {
    // Checked before each step, so the loop stops within 1.5 s of an attack or hit beginning.
    if (currentAttack != 0 || hitAnim || paused) co_return;
    Play2DSound(footstepSound, 90, 110, 1);
    Shake(0.2f, 0.4f);
    co_await eng::WaitSeconds(1.5);
  }
}

void GuardianBoss::TriggerEntered(eng::Collider& other) {
  // Blocks also reach the start trigger before the fight and the guardian while it is paused.
  if (!activated || paused || hitAnim || !other.object().CompareTag(kBlockTag)) return;
  DamageBoss();
}

// Reads health after the hit has been taken off: 2 left gives 4, 1 left gives 4.5.
void GuardianBoss::OnBossDamaged() { speed = health == 1 ? 4.5f : 4.0f; }

void GuardianBoss::RunHitAnim() { StartRoutine(HitReaction()); }

eng::Routine GuardianBoss::HitReaction() {
  hitAnim = true;
  // Frees the attack slot at once; hitAnim now keeps the update from walking or starting attacks.
  currentAttack = 0;
  SetCapsule(false);
  SetAttackParam(0);
  if (eng::Animator* a = anim.get()) a->SetTrigger("hit");
  co_await eng::WaitSeconds(3);
  // Renewed here because the old slam time may have passed during the stun, which would start a
  // slam straight away.
  nextGroundAttack = Now() + NextSlamWait();
  SetCapsule(true);
  // Must be cleared before Footsteps starts, since that loop returns at once while hitAnim is set.
  hitAnim = false;
  SpawnMinions();
  footsteps_ = StartRoutine(Footsteps());
}

void GuardianBoss::SpawnMinions() {
  if (minionPrefab.empty()) return;
  const eng::Vec3 pos = transform().position();
  const eng::Vec3 player = PlayerPosition();
  const eng::Quat rot = eng::AngleAxis(glm::degrees(std::atan2(player.x - pos.x, player.z - pos.z)), eng::kVec3Up);
  // The offsets are turned towards the bear, making a row 8 units ahead with 8 between neighbours.
  // With the bear due +x, the middle one stands at +8 on x.
  for (const eng::Vec3& offset : {eng::Vec3(0, 0, 8), eng::Vec3(8, 0, 8), eng::Vec3(-8, 0, 8)}) {
    eng::Object* m = eng::World().Instantiate(minionPrefab, pos + rot * offset, rot);
    EnemyBase* e = m ? m->GetComponent<EnemyBase>() : nullptr;
    if (!e) continue;
    // Squared once here and once more by the minion's first step: its sight covers the arena.
    e->SetRange(400);
    e->speed = 8;
    e->respawnDelay = 0;
  }
}

void GuardianBoss::OnBossDeath() {
  // Shields the bear until DeathCinematic lifts it again 1 s later. That also destroys the boss,
  // ahead of the 3 s wait after which HitReaction would call minions.
  if (PlayerController* p = PlayerController::instance.get()) p->SetInvulnerable(true);
  speed = 0;
  if (eng::Rigidbody* rb = body.get()) rb->setKinematic(true);
  StartRoutine(HitReaction());
  Invoke("DeathCinematic", 1);
}

void GuardianBoss::DeathCinematic() {
  DestroyRing();
  SetFocusTarget(nullptr);
  PlayCinematics(deathCinematic);
  if (eng::Camera* cam = CameraManager::ViewCamera()) cam->transform().LookAt(transform().position());
  if (eng::Object* b = bridge.get()) b->SetActive(true);
  // The key and the particles take their place from the guardian's transform, so both come before
  // its destruction at the end.
  SpawnKey(transform().position() + eng::Vec3(0, 1, 0), kKeyID);
  PlayDefaultMusic();
  if (eng::Object* fx = eng::World().Find(kSpawnParticles)) {
    fx->transform().setPosition(transform().position());
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
    eng::Destroy(fx, 2);
  }
  if (PlayerController* p = PlayerController::instance.get()) p->SetInvulnerable(false);
  eng::Destroy(&object());
}

void GuardianBoss::OnBossPaused() {
  SetAttackParam(0);
  DestroyRing();
}

void GuardianBoss::OnBossResumed() {
  currentAttack = 0;
  nextGroundAttack = Now() + NextSlamWait();
  transform().SetPositionAndRotation(startPos, eng::kQuatIdentity);
  if (eng::Rigidbody* rb = body.get()) rb->MovePosition(startPos);
  // A death mid-reaction left the body's capsule off.
  SetCapsule(true);
  // Straight ahead of the guardian, which now faces +z. The squared distance is 20 x 20 + 1 = 401,
  // outside the swipe range of 200.
  if (PlayerController* p = PlayerController::instance.get()) p->SetPosition(startPos + eng::Vec3(0, 1, 20));
  FocusOnPoint();
}

// Does nothing without a ring, so a repeated call is harmless.
void GuardianBoss::DestroyRing() {
  if (eng::Object* ring = groundAttack.get()) eng::Destroy(ring);
  groundAttack.reset();
}
