/*
 * Steers the vacuum through two values, speed and rotSpeed, which the routines set and FixedUpdate
 * applies on each physics step. Drive loops through going straight, pausing and turning. A
 * collision with anything but the player stops whichever routine is running and starts Avoid,
 * which backs off, turns and hands control back to Drive. One routine at a time should own the two
 * values, which is why each handover stops or finishes the previous one.
 */
#include "game/level/creatures/roomba.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"

#include <cmath>

TWK_COMPONENT(Roomba) {
  t.field("model", &Roomba::model);
  t.state("speed", &Roomba::speed);
  t.state("rotSpeed", &Roomba::rotSpeed);
  t.state("lastHitTime", &Roomba::lastHitTime);
  t.method("SetSad", &Roomba::SetSad);
}

void Roomba::Start() {
  body = GetComponent<eng::Rigidbody>();
  if (model) audioSource = model->GetComponent<eng::AudioSource>();
  transform().setEulerAngles(eng::Vec3(0, float(eng::Random::Range(0, 360)), 0));
  SetSad(false);
  StartRoutine(Drive());
}

void Roomba::SetSad(bool sad) {
  if (!model || model->childCount() < 2) return;
  model->child(0)->SetActive(!sad);
  model->child(1)->SetActive(sad);
}

void Roomba::FixedUpdate() {
  // Written again on each step, so the body follows the heading as it turns and stands still when
  // speed is 0.
  if (eng::Rigidbody* b = body.get()) b->setVelocity(transform().forward() * speed);
  if (rotSpeed != 0) transform().Rotate(eng::Vec3(0, rotSpeed, 0), true);
}

void Roomba::Update() {
  eng::AudioSource* a = audioSource.get();
  if (!a) return;
  a->volume = kVolume * GameManager::sfxVolume;
  a->mute = GameManager::pause;
}

eng::Routine Roomba::Drive() {
  for (;;) {
    speed = kDriveSpeed;
    rotSpeed = 0;
    co_await eng::WaitSeconds(kDriveTime);
    speed = 0;
    co_await eng::WaitSeconds(kPauseTime);
    rotSpeed = eng::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    // Turns for 0.2 to about 1 s; at one degree a step and 50 steps a second, 0.6 s gives 30
    // degrees.
    co_await eng::WaitSeconds(float(eng::Random::Range(20, 100)) / 100);
  }
}

void Roomba::OnCollisionEnter(const eng::Collision& c) {
  if (c.object().CompareTag(tags::kPlayer)) return;
  StopAllRoutines();
  const eng::Vec3 point = c.contacts.empty() ? c.transform().position() : c.contacts[0].point;
  eng::Vec3 toHit = point - transform().position();
  // Flattened so that the height of the contact point does not affect the angle.
  toHit.y = 0;
  // Measured at the moment of impact, before backing off changes where the hit lies relative to
  // the vacuum.
  const float angle = eng::SignedAngle(toHit, transform().forward(), eng::Vec3(0, 1, 0));
  StartRoutine(Avoid(angle));
}

eng::Routine Roomba::Avoid(float angle) {
  SetSad(true);
  speed = kBackSpeed;
  co_await eng::WaitSeconds(kBackTime);
  speed = 0;
  // The sign of the angle picks the turning side; a head-on hit at 0 turns the positive way.
  rotSpeed = angle < 0 ? -1.0f : 1.0f;
  const double now = eng::Time::time();
  float turn;
  // A hit 30 degrees off the heading turns 90 - 30 = 60 degrees, which takes 1.2 s; as a quick
  // second hit it turns 180 - 30 = 150 degrees in 3 s. A bump during the back-off restarts Avoid
  // before this point, so the interrupted hit is not recorded.
  if (now - lastHitTime < kQuickHit) {
    turn = 180 - std::abs(angle);
    lastHitTime = now - kQuickHit;  // so a third quick hit counts as a fresh one
  } else {
    turn = 90 - std::abs(angle);
    lastHitTime = now;
  }
  co_await eng::WaitSeconds(turn / kStepsPerSecond);
  SetSad(false);
  StartRoutine(Drive());
}
