/*
 * Runs a boss that stays in place, turns towards the bear and works through attackSequence.
 * OnBossUpdate calls Attack when none is running and nextAttack has passed; Attack starts the
 * routine for the entry, and each routine finishes through AttackOver. Turning is shared state:
 * the update follows targetRot at rotSpeed, refreshed from the bear while rotToPlayer is set, and
 * the routines change these to aim, lock or take over the yaw. In the fight, Attack1 opens the
 * spell in which the boss can be hurt, and a slam that draws no hit is repeated.
 */
#include "game/bosses/rat_boss.h"

#include "engine/camera/camera.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cutscene_animation_controller.h"
#include "game/core/fast_math.h"
#include "game/core/music_manager.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(RatBoss) {
  DescribeBoss(t);
  t.field("rotSpeed", &RatBoss::rotSpeed);
  t.field("attackSequence", &RatBoss::attackSequence);
  t.field("headDamageBox", &RatBoss::headDamageBox);
  t.field("headCollision", &RatBoss::headCollision);
  t.field("invisibleWall", &RatBoss::invisibleWall);
  t.field("headCollisionSound", &RatBoss::headCollisionSound);
  t.field("beams", &RatBoss::beams);
  t.field("beamOpaque", &RatBoss::beamOpaque);
  t.field("beamTransparent", &RatBoss::beamTransparent);
  t.field("endCutscene", &RatBoss::endCutscene);
  t.field("focusTarget", &RatBoss::focusTarget);
  t.state("targetRot", &RatBoss::targetRot);
  t.state("rotToPlayer", &RatBoss::rotToPlayer);
  t.state("sequenceIndex", &RatBoss::sequenceIndex);
  t.state("nextAttack", &RatBoss::nextAttack);
  t.state("currentAttack", &RatBoss::currentAttack);
  t.method("EnterRoom", &RatBoss::EnterRoom);
  t.method("Attack", &RatBoss::Attack);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
float Dt() { return eng::Time::deltaTime(); }
}  // namespace

void RatBoss::EnterRoom() {
  if (MusicManager* music = MusicManager::Instance()) music->StopAll();
  SetFocusTarget(focusTarget ? &focusTarget->transform() : nullptr);
}

void RatBoss::Attack() {
  if (attackSequence.empty()) return;
  if (sequenceIndex >= attackSequence.size()) sequenceIndex = 0;
  const int id = attackSequence[sequenceIndex];
  currentAttack = id;
  // Advanced before the routine starts, so during an attack the index already names the next
  // entry; Attack1 counts on this when it steps back.
  sequenceIndex = static_cast<std::uint8_t>((sequenceIndex + 1) % attackSequence.size());
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", id);
  switch (id) {
    case 1: StartRoutine(Attack1()); break;
    case 2: StartRoutine(Attack2()); break;
    case 3: StartRoutine(Attack3()); break;
    // nextAttack is left as it was, already past, so the next update goes on to the following
    // entry.
    default: AttackOver(); break;  // a sequence entry of no attack is skipped
  }
}

// Hands the yaw back to the update: whatever an attack did to the turning, the boss tracks the
// bear again at kTurnRate.
void RatBoss::AttackOver() {
  if (eng::Animator* a = anim.get()) a->SetInteger("attack", 0);
  currentAttack = 0;
  rotSpeed = kTurnRate;
  rotToPlayer = true;
}

eng::Routine RatBoss::Attack1() {
  // Compared after the slam to tell whether the bear landed a hit.
  const std::uint8_t healthBefore = health;
  rotToPlayer = false;
  nextAttack = Now() + 5;
  // Aim where the bear is heading.
  eng::Vec3 aim = PlayerPosition();
  // The bear is a motor-driven capsule: the velocity it was handed is where it is heading.
  if (const PlayerController* p = PlayerController::instance.get()) aim += 1.5f * p->dir;
  // A dir of (4, 0, 0) puts the aim 6 units ahead of the bear along x. The yaw is fixed here, with
  // rotToPlayer off, so a bear that changes course during the wind-up is not followed.
  const eng::Vec3 to = aim - transform().position();
  targetRot = glm::degrees(std::atan2(to.x, to.z));
  rotSpeed = kAimRate;
  if (eng::Object* h = headCollision.get()) h->transform().setLocalScale(eng::Vec3(0.0f));
  if (eng::Object* box = headDamageBox.get()) box->SetActive(true);
  co_await eng::WaitSeconds(kSlamWindUp);

  Shake(0.8f, 1);
  // The boss can be hurt from the impact until the head has grown back and 1 s more has passed,
  // about 1.5 s; a hit closes the spell early through OnBossDamaged.
  invulnerable = false;
  if (eng::Object* box = headDamageBox.get()) box->SetActive(false);
  Play2DSound(headCollisionSound, 90, 110, 1);
  float t = 0;
  while (t <= 1) {
    // Twice real time, so the head's collision widens from nothing to full in half a second. The
    // last step can pass 1, hence the cap.
    t += 2 * Dt();
    if (eng::Object* h = headCollision.get()) h->transform().setLocalScale(eng::Vec3(std::min(t, 1.0f), 1, 1));
    co_await eng::NextFrame();
  }
  if (eng::Object* h = headCollision.get()) h->transform().setLocalScale(eng::Vec3(1.0f));
  co_await eng::WaitSeconds(1);

  invulnerable = true;
  // Missed: the attack before the slam and the slam itself come again. Modulo the length, so a
  // slam at the start of the cycle goes back to its end instead of off the table.
  if (health == healthBefore && !attackSequence.empty()) {
    const int n = static_cast<int>(attackSequence.size());
    // The index is already one past the slam, so two back is the attack before it. In a table of
    // 5, a slam at 3 has left 4 and gives 2; a slam at 0 has left 1, and -1 becomes 4.
    sequenceIndex = static_cast<std::uint8_t>(((sequenceIndex - 2) % n + n) % n);
  }
  AttackOver();
}

eng::Routine RatBoss::Attack2() {
  nextAttack = Now() + 10;
  rotSpeed = kAimRate;
  if (eng::Object* h = SweepHazard()) h->SetActive(true);
  co_await eng::WaitSeconds(1.5);
  rotToPlayer = false;
  // At 0 the update's own turn is skipped (it needs more than 1), so it does not fight the yaw
  // added below.
  rotSpeed = 0;
  float attackTime = 0;
  // The sweep quickens as health falls: 15 at 3 hit points, 20 at 2, 25 at 1.
  const float attackSpeed = 30.0f - 5.0f * health;
  while (attackTime < kSweepTime) {
    attackTime += Dt();
    AddYaw(Dt() * FastMath::Sin(attackTime) * attackSpeed);
    co_await eng::NextFrame();
  }
  if (eng::Object* h = SweepHazard()) h->SetActive(false);
  AttackOver();
}

eng::Routine RatBoss::Attack3() {
  nextAttack = Now() + 10;
  // The boss still tracks the bear during this second; the spin then starts from wherever it
  // faces.
  co_await eng::WaitSeconds(1);
  rotToPlayer = false;
  rotSpeed = 0;
  const float end = Now() + kSpinTime;
  while (Now() < end) {
    AddYaw(kSpinRate * Dt());
    co_await eng::NextFrame();
  }
  AttackOver();
}

void RatBoss::OnBossUpdate() {
  // Both conditions count: an attack that outlasts its nextAttack delays the following one until
  // AttackOver clears currentAttack.
  if (currentAttack == 0 && !hitAnim && Now() > nextAttack) Attack();
  if (rotToPlayer) targetRot = YawToPlayer();
  if (rotSpeed > 1) {
    const eng::Quat goal = eng::AngleAxis(targetRot, eng::kVec3Up);
    transform().setRotation(eng::RotateTowards(transform().rotation(), goal, rotSpeed * Dt()));
  }
  UpdateBeams();
}

// True near the four diagonals. fmod keeps the sign, so a negative yaw is lifted first: -45
// becomes 315, then 45, which is true; 100 becomes 10, which is false. Exactly 35 and 55 are
// outside.
bool RatBoss::BeamsSeeThrough(float cameraYaw) {
  float a = std::fmod(cameraYaw, 360.0f);
  if (a < 0) a += 360;
  a = std::fmod(a, 90.0f);
  return a > 35 && a < 55;
}

void RatBoss::UpdateBeams() {
  eng::MeshRenderer* r = beams.get();
  const eng::Camera* cam = CameraManager::ViewCamera();
  if (!r || !cam) return;
  const eng::MaterialRef& want = BeamsSeeThrough(cam->transform().eulerAngles().y) ? beamTransparent : beamOpaque;
  // An unset material leaves the beams as they are, and the renderer is touched only on a change.
  if (want && r->sharedMaterial() != want) r->setSharedMaterial(want);
}

void RatBoss::OnBossCinematicEnter() {
  PlayCinematics(startCinematics);
  ShowBossName(bossName, bossNameDelay);
}

void RatBoss::OnBossStart() { nextAttack = Now() + 3; }

void RatBoss::OnBossDamaged() { invulnerable = true; }

void RatBoss::OnBossDeath() {
  // Has to come first, or it would stop the death routine as well; it also keeps an unfinished
  // attack from turning the boss during the cinematic.
  StopAllRoutines();
  StartRoutine(DeathCinematic());
}

eng::Routine RatBoss::DeathCinematic() {
  if (eng::Animator* a = anim.get()) a->SetTrigger("dead");
  SetFocusTarget(nullptr);
  if (CutsceneAnimationController* c = endCutscene.get()) c->PlayAnimation();
  transform().setRotation(eng::kQuatIdentity);
  co_await eng::WaitSeconds(3);
  if (eng::Object* fx = eng::World().Find("Boss Death Particles"))
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
  if (eng::Object* wall = invisibleWall.get()) wall->SetActive(false);
  SpawnKey(transform().position() + eng::Vec3(0, 1, 0), kKeyID);
  PlayDefaultMusic();
  co_await eng::EndOfFrame();
  eng::Destroy(&object());
}

void RatBoss::OnBossPaused() {
  if (eng::Object* h = SweepHazard()) h->SetActive(false);
  AttackOver();
}

void RatBoss::OnBossResumed() {
  SetFocusTarget(focusTarget ? &focusTarget->transform() : nullptr);
  currentAttack = 0;
  nextAttack = Now() + 2;
  // Snaps round at once instead of turning at rotSpeed, so the boss faces the bear when the 2 s of
  // grace begin.
  TurnTo(YawToPlayer());
}

void RatBoss::TurnTo(float yaw) const {
  transform().setRotation(eng::AngleAxis(yaw, eng::kVec3Up));
}

// Sets pitch and roll to zero along with the turn, so the boss stays upright.
void RatBoss::AddYaw(float degrees) const {
  eng::Transform& t = transform();
  t.setLocalEulerAngles(eng::Vec3(0, t.localEulerAngles().y + degrees, 0));
}

// Degrees from +z towards +x: a bear due +z gives 0, due +x gives 90.
float RatBoss::YawToPlayer() const {
  const eng::Vec3 to = PlayerPosition() - transform().position();
  return glm::degrees(std::atan2(to.x, to.z));
}

// The hazard is found by position, so reordering the boss's children would switch another object;
// with fewer than three there is none, which the callers check.
eng::Object* RatBoss::SweepHazard() const { return object().childCount() > 2 ? object().child(2) : nullptr; }
