/*
 * Runs the turtle fight as two alternating states held in stun. While it is false, FixedUpdate
 * slides the body along direction, and wall collisions either pick a new heading or, at the bounce
 * limit, begin a stun; while it is true, sliding, spinning and bounce counting all stop. StartStun
 * and EndStun pass control on by routine name, which lets a hit cut a stun short and go straight
 * to recovery. The start of the fight and a resume both enter through EndStun too, so the shell
 * sets off only after its recovery time.
 */
#include "game/bosses/turtle_boss.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"

#include <cmath>

TWK_COMPONENT(TurtleBoss) {
  DescribeBoss(t);
  t.field("speed", &TurtleBoss::speed);
  t.field("fallingRocksHolder", &TurtleBoss::fallingRocksHolder);
  t.field("fallingRockRadius", &TurtleBoss::fallingRockRadius);
  t.field("fallingRock", &TurtleBoss::fallingRock);
  t.field("stunTime", &TurtleBoss::stunTime);
  t.field("deadBody", &TurtleBoss::deadBody);
  t.field("deathPlayerPosition", &TurtleBoss::deathPlayerPosition);
  t.field("hitSound", &TurtleBoss::hitSound);
  t.state("direction", &TurtleBoss::direction);
  t.state("bounces", &TurtleBoss::bounces);
  t.state("bouncedOnBoss", &TurtleBoss::bouncedOnBoss);
  t.state("stun", &TurtleBoss::stun);
  t.method("BounceOnBoss", &TurtleBoss::BounceOnBoss);
  t.method("SelectDirection", &TurtleBoss::SelectDirection);
  t.method("EjectPlayer", &TurtleBoss::EjectPlayer);
  t.method("DeathCinematic", &TurtleBoss::DeathCinematic);
  // These names are the strings that StartRoutine, StopRoutine and Invoke use further down, so a
  // rename has to cover both places.
  t.routine("StartStun", &TurtleBoss::StartStun);
  t.routine("EndStun", &TurtleBoss::EndStun);
  t.routine("FallingRocks", &TurtleBoss::FallingRocks);
}

namespace {
// Flat unit vector from a to b; zero when they (nearly) coincide.
eng::Vec3 FlatDir(const eng::Vec3& a, const eng::Vec3& b) {
  eng::Vec3 d = b - a;
  d.y = 0;
  const float len = glm::length(d);
  return len < 0.00001f ? eng::Vec3(0.0f) : d / len;
}
// Compares the squared length, so the limit is a length of 0.00001, the same one FlatDir uses.
bool IsZero(const eng::Vec3& v) { return glm::dot(v, v) < 1e-10f; }
}  // namespace

// Without a holder this is the turtle's own position, which makes the way to the centre a zero
// vector and sends SelectDirection on to its fallbacks.
eng::Vec3 TurtleBoss::Centre() const {
  const eng::Object* h = fallingRocksHolder.get();
  return h ? h->transform().position() : transform().position();
}

// direction keeps the world z in its y component. As it has unit length, speed alone sets the
// pace: at 15 the body covers 15 units per second.
void TurtleBoss::FixedUpdate() {
  if (!activated || stun || paused) return;
  eng::Rigidbody* rb = body.get();
  if (!rb) return;
  const eng::Vec3 step = eng::Vec3(direction.x, 0, direction.y) * speed * eng::Time::fixedDeltaTime();
  rb->MovePosition(rb->position() + step);
}

void TurtleBoss::OnBossUpdate() {
  if (stun) return;
  transform().Rotate(eng::Vec3(0, kSpinRate * eng::Time::deltaTime(), 0));
}

void TurtleBoss::OnCollisionEnter(const eng::Collision& c) {
  if (stun || !c.collider || c.collider->object().layer() != 0) return;
  ++bounces;
  // With 2 hit points the limit is 3: the first two bounces choose a new heading and the third one
  // stuns. The count starts again from zero here, so every run is measured on its own.
  if (bounces >= StunCount(health)) {
    bounces = 0;
    StartRoutine("FallingRocks");
    StartRoutine("StartStun");
    Shake(1.2f, 2);
    Play2DSound(hitSound, 70, 80, 0.9f);
    return;
  }
  SelectDirection();
  Shake(0.6f, 1);
  Play2DSound(hitSound, 90, 110, 0.7f);
}

// Heads for the bear only if the cast finds a wall more than 20 units away in that direction: a
// wall at 35 lets it charge, one at 12 sends it to the centre. A cast that finds nothing also
// counts as not far.
void TurtleBoss::SelectDirection() {
  const eng::Vec3 pos = transform().position();
  const eng::Vec3 toPlayer = FlatDir(pos, PlayerPosition());
  eng::RaycastHit hit;
  const bool wallFar = !IsZero(toPlayer) &&
                       eng::Physics::BoxCast(pos + eng::Vec3(0, 2.2f, 0), eng::Vec3(2.0f), toPlayer, hit,
                                             transform().rotation(), kCastRange, 1 << 0, eng::QueryTriggers::Ignore) &&
                       hit.distance > kWallMinDistance;
  eng::Vec3 d = wallFar ? toPlayer : FlatDir(pos, Centre());
  // Standing on the centre itself (as after a revive) gives no way to it: heading nowhere would
  // leave the shell still for good.
  if (IsZero(d)) d = toPlayer;
  // The last two fallbacks, the flattened facing and then world z, ensure that direction always
  // ends up with unit length.
  if (IsZero(d)) d = FlatDir(eng::Vec3(0.0f), transform().forward());
  if (IsZero(d)) d = eng::Vec3(0, 0, 1);
  direction = eng::Vec2(d.x, d.z);
}

// The dash points at the arena's centre with an equal upward part; a bear already at the centre
// gets a zero flat direction and goes straight up.
void TurtleBoss::EjectPlayer() {
  PlayerController* p = PlayerController::instance.get();
  if (!p) return;
  p->CancelDiving();
  const eng::Vec3 e = FlatDir(p->transform().position(), Centre());
  p->SetDash(eng::Vec3(15 * e.x, 15, 15 * e.z), 0.5f);
}

// The flag lets the landing take effect once, however many times the method is called.
void TurtleBoss::BounceOnBoss() {
  if (bouncedOnBoss) return;
  bouncedOnBoss = true;
  if (PlayerController* p = PlayerController::instance.get()) {
    p->StopVelocity();
    p->SetPosition(p->transform().position() + eng::Vec3(0, 1, 0));
    p->SetDash(eng::Vec3(10, 10, 5));
  }
  if (eng::Animator* a = anim.get()) a->SetTrigger("wakeUp");
  ShowBossName(bossName, bossNameDelay);
}

void TurtleBoss::OnBossCinematicEnter() { StartRoutine(StartCinematic()); }

eng::Routine TurtleBoss::StartCinematic() {
  if (PlayerController* p = PlayerController::instance.get()) {
    p->SetPosition(transform().position() + eng::Vec3(0, 50, 0));
    p->StopVelocity();
  }
  TWKUtils::Invoke(this, [this] { BounceOnBoss(); }, 2);
  CinematicManager* cm = CinematicManager::instance.get();
  if (cm) cm->StartCinematic(Cinematic("", eng::Vec3(0.0f), eng::Vec3(0.0f), CameraMode::Wait, 10, "", 100, 0));
  eng::Handle<eng::Object> flight = eng::World().Find(kBossAnim);
  eng::ClipPlayer* clip = flight ? flight->GetComponent<eng::ClipPlayer>() : nullptr;
  if (clip) clip->Play();
  // flight is tested before clip because clip is a raw pointer into that object and must not be
  // read once the handle is empty. With no object or clip the loop is skipped and the cinematic
  // ends at once.
  while (flight && clip && clip->isPlaying()) {
    if (CameraManager* cams = CameraManager::Instance()) cams->SetCinematicVCamTransform(flight->transform());
    co_await eng::NextFrame();
  }
  // Fetched again instead of reusing cm, since the manager may have gone during the frames waited
  // above.
  if (CinematicManager* c = CinematicManager::instance.get()) c->EndCinematic();
  PlayCinematics(startCinematics);
}

void TurtleBoss::OnBossStart() {
  SetKinematic(false);
  FocusOnTarget();
  SetSecondChildCollider(true);
  StartRoutine("EndStun");
  transform().Translate(eng::Vec3(0, 0, -22));
  // The body gets the shifted position as well, because FixedUpdate steps from the body's position
  // and not from the transform's.
  if (eng::Rigidbody* rb = body.get()) rb->MovePosition(transform().position());
}

eng::Routine TurtleBoss::EndStun() {
  // Closed before the wait, so the turtle can't be hurt again during the two seconds in which it
  // still lies still.
  invulnerable = true;
  if (eng::Animator* a = anim.get()) a->SetBool("stun", false);
  co_await eng::WaitSeconds(kRecoverTime);
  stun = false;
  SetKinematic(false);
  SelectDirection();
  SetSecondChildCollider(true);
}

// With stunTime at 10 the turtle lies open for 10 s and then recovers for 2 s, so it stays still
// for 12 s in all.
eng::Routine TurtleBoss::StartStun() {
  stun = true;
  invulnerable = false;
  if (eng::Animator* a = anim.get()) a->SetBool("stun", true);
  if (eng::Rigidbody* rb = body.get()) rb->setVelocity(eng::Vec3(0.0f));
  SetKinematic(true);
  SetSecondChildCollider(false);
  co_await eng::WaitSeconds(stunTime);
  StartRoutine("EndStun");
}

// Twenty rocks at 0.1 s intervals take about 2 s. The bear's position is read anew for each rock,
// so the shower follows it. The rocks become children of the holder, which is how OnBossDamaged
// finds them.
eng::Routine TurtleBoss::FallingRocks() {
  const int r = fallingRockRadius;
  for (int i = 0; i < kRockCount; ++i) {
    co_await eng::WaitSeconds(kRockInterval);
    eng::Object* holder = fallingRocksHolder.get();
    if (fallingRock.empty() || !holder) continue;
    const eng::Vec3 p = PlayerPosition();
    const int a = eng::Random::Range(-r, r);
    const int b = eng::Random::Range(-r, r);
    eng::World().Instantiate(fallingRock, eng::Vec3(p.x + a, holder->transform().position().y + 30, p.z + b),
                             eng::kQuatIdentity, holder);
  }
}

void TurtleBoss::OnBossDamaged() {
  EjectPlayer();
  StopRoutine("FallingRocks");
  // Without this stop the old stun would wake up later and start a second EndStun in the middle of
  // the next run.
  StopRoutine("StartStun");
  StartRoutine("EndStun");
  speed += 5;
  // stunTime is unsigned, so it is held at 0 rather than wrapping: 10 becomes 8, and 2 or less
  // becomes 0.
  stunTime = static_cast<std::uint8_t>(stunTime > 2 ? stunTime - 2 : 0);
  if (eng::Object* holder = fallingRocksHolder.get())
    for (int i = holder->childCount() - 1; i >= 0; --i) eng::Destroy(holder->child(i));
}

void TurtleBoss::OnBossDeath() {
  EjectPlayer();
  // Keeps the shell from sliding, spinning or counting bounces during the four seconds before
  // DeathCinematic.
  stun = true;
  if (eng::Animator* a = anim.get()) a->SetTrigger("dead");
  Invoke("DeathCinematic", 4);
}

void TurtleBoss::DeathCinematic() {
  if (const eng::Object* at = deathPlayerPosition.get()) {
    if (PlayerController* p = PlayerController::instance.get()) {
      p->SetPosition(at->transform().position());
      p->SetRotation(at->transform().rotation());
    }
    if (CameraManager* cm = CameraManager::Instance()) {
      cm->SetFocusCamTarget(nullptr);
      if (CameraController* cc = cm->playerCameraController.get())
        cc->SetCameraPos(at->transform().position() - 6.0f * at->transform().forward());
    }
  } else {
    SetFocusTarget(nullptr);
  }
  PlayCinematics(deathCinematic);
  SpawnKey(Centre() + eng::Vec3(0, 1, 0), -1);
  SetFlashColor(eng::Color::White());
  if (eng::Object* dead = deadBody.get()) dead->SetActive(true);
  PlayDefaultMusic();
  // Destroyed last, as the steps above still use this component's handles and position.
  eng::Destroy(&object());
}

void TurtleBoss::OnBossPaused() { SetKinematic(true); }

void TurtleBoss::OnBossResumed() {
  SetKinematic(false);
  transform().setPosition(Centre());
  if (eng::Rigidbody* rb = body.get()) rb->MovePosition(Centre());
  if (eng::Animator* a = anim.get()) a->SetBool("stun", true);
  stun = true;
  bounces = 0;
  StartRoutine("EndStun");
  SetSecondChildCollider(true);
  FocusOnTarget();
}

void TurtleBoss::SetKinematic(bool k) {
  if (eng::Rigidbody* rb = body.get()) rb->setKinematic(k);
}

// The collider is found by child index, so the order of the turtle's children matters; with fewer
// than two nothing happens.
void TurtleBoss::SetSecondChildCollider(bool on) {
  if (object().childCount() < 2) return;
  if (auto* c = object().child(1)->GetComponent<eng::Collider>()) c->setEnabled(on);
}

void TurtleBoss::FocusOnTarget() {
  eng::Transform* f = transform().Find(kFocusTarget);
  SetFocusTarget(f);
}
