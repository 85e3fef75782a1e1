/*
 * Adds a pause before charging and a rage that absorbs the first hit. BecomeAngry starts Pause and
 * HitByPlayer replaces it with Rage; both coroutines write speed over time. Update tints the model
 * while rage is set, and Respawn undoes the tint, the flags and the speed.
 */
#include "game/enemies/reindeer_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/core/fast_math.h"
#include "game/core/twk_utils.h"

#include <cmath>

TWK_COMPONENT(ReindeerAI) {
  DescribeEnemyBase(t);
  t.state("rage", &ReindeerAI::rage);
  t.state("sceneSpeed", &ReindeerAI::sceneSpeed);
}

void ReindeerAI::Start() {
  EnemyBase::Start();
  sceneSpeed = speed;
  if (eng::Transform* m = Model())
    for (int i = 0; i < m->childCount(); ++i) {
      // A child without a renderer or material still adds an entry, because Tint matches colours
      // to children by index.
      const auto* r = m->GetChild(i)->object().GetComponent<eng::MeshRenderer>();
      colors_.push_back(r && r->sharedMaterial() ? r->sharedMaterial()->color() : eng::Color::White());
    }
}

void ReindeerAI::Update() {
  EnemyBase::Update();
  if (!rage) return;
  // x swings between 0 and 0.2, so red stays in 0.8..1 and green and blue in 0.3..0.5.
  const float x = std::abs(FastMath::Sin(static_cast<float>(eng::Time::time()) * 10)) * 0.2f;
  redSine = eng::Color(1 - x, x + 0.3f, x + 0.3f, redSine.a);
  Tint(redSine);
}

void ReindeerAI::Tint(const eng::Color& c) {
  eng::Transform* m = Model();
  if (!m) return;
  for (int i = 0; i < m->childCount() && i < static_cast<int>(colors_.size()); ++i)
    if (auto* r = m->GetChild(i)->object().GetComponent<eng::MeshRenderer>())
      if (eng::MaterialRef mat = r->material())
        mat->setColor(eng::Color(colors_[i].r * c.r, colors_[i].g * c.g, colors_[i].b * c.b, colors_[i].a));
}

void ReindeerAI::BecomeAngry() {
  EnemyBase::BecomeAngry();
  if (!rage_) pause_ = StartRoutine(Pause());
}

eng::Routine ReindeerAI::Pause() {
  speed = 0;
  co_await eng::WaitSeconds(kPause);
  speed = RunSpeed();
  if (!dead && attackTrigger) attackTrigger->SetActive(true);
}

void ReindeerAI::HitByPlayer(bool) {
  if (dead) return;
  if (rage) {
    KillEnemy();
    return;
  }
  // A pause left running would set the speed and switch the attack trigger on in the middle of the
  // rage.
  TWKUtils::TryStopRoutine(this, pause_);
  rage_ = StartRoutine(Rage());
}

eng::Routine ReindeerAI::Rage() {
  if (anim) anim->SetTrigger("damage");
  if (attackTrigger) attackTrigger->SetActive(false);
  rage = true;
  // With a scene speed of 8, speed is -6.4, then 0, then 11.2.
  speed = kBackOff * sceneSpeed;
  co_await eng::WaitSeconds(kPause);
  speed = 0;
  co_await eng::WaitSeconds(kPause);
  if (dead) {
    speed = sceneSpeed;
    co_return;
  }
  rageDone_ = true;
  speed = RunSpeed();
  if (anim) anim->speed = kRageFactor;
  if (attackTrigger) attackTrigger->SetActive(true);
}

void ReindeerAI::Respawn() {
  waitForRespawn = false;
  dead = false;
  // White multiplies by 1 and so brings back the colours stored in Start.
  Tint(eng::Color::White());
  rage = rageDone_ = false;
  // A fresh reindeer runs at its scene speed again and needs two hits again.
  speed = sceneSpeed;
  if (anim) anim->speed = 1;
}
