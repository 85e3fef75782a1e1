/*
 * Runs a flock through two phases, perched and flying, told apart by one flag. While perched,
 * Update compares each bird's entry in nextJumps with the clock and starts a hop, and a short
 * routine returns the bird to its idle clip. The trigger ends that phase for good: it gives every
 * bird a heading, overwrites its entry with a speed and schedules the flock's destruction.
 */
#include "game/level/creatures/birds_ai.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(BirdsAI) {
  t.field("colors", &BirdsAI::colors);
  t.state("nextJumps", &BirdsAI::nextJumps);
  t.state("flying", &BirdsAI::flying);
}

namespace {
void PlayClip(eng::Object& bird, const char* clip) {
  if (auto* c = bird.GetComponent<eng::ClipPlayer>()) c->Play(clip);
}
}  // namespace

// The integer draw is in tenths of a second: 25 gives a hop 2.5 s from now.
float BirdsAI::NextHopTime() { return float(eng::Time::time()) + float(eng::Random::Range(10, 50)) / 10; }

void BirdsAI::Start() {
  const int birds = object().childCount();
  nextJumps.assign(std::size_t(birds), 0);
  if (colors.empty()) eng::log::Warn("flock \"{}\" has no colours; its birds keep their own", object().path());
  // Colours are dealt in turn from a random start: with three colours and a start of 2, the birds
  // get 2, 0, 1, 2 and so on. An empty list must skip this, as the modulo would divide by zero.
  int c = colors.empty() ? 0 : eng::Random::Range(0, int(colors.size()));
  for (int i = 0; i < birds; ++i) {
    eng::Object* bird = object().child(i);
    nextJumps[std::size_t(i)] = NextHopTime();
    bird->transform().setLocalEulerAngles(eng::Vec3(0, float(eng::Random::Range(0, 360)), 0));
    if (colors.empty()) continue;
    for (int k = 0; k < kColoredParts && k < bird->childCount(); ++k)
      if (auto* r = bird->child(k)->GetComponent<eng::Renderer>()) r->material()->setColor(colors[std::size_t(c)]);
    c = (c + 1) % int(colors.size());
  }
}

void BirdsAI::Update() {
  const int birds = std::min(object().childCount(), int(nextJumps.size()));
  const float dt = eng::Time::deltaTime();
  for (int i = 0; i < birds; ++i) {
    eng::Object* bird = object().child(i);
    float& next = nextJumps[std::size_t(i)];
    if (flying) {
      // Here the entry is a speed, and the bird moves along its right axis, which the trigger
      // tilted upward.
      bird->transform().Translate(bird->transform().right() * next * dt, true);
    } else if (eng::Time::time() > next) {
      next = NextHopTime();
      bird->transform().setLocalEulerAngles(eng::Vec3(0, float(eng::Random::Range(0, 360)), 0));
      PlayClip(*bird, "bird_jump");
      StartRoutine(IdleAfterHop(bird));
    }
  }
}

// The bird is held by handle and tested after the wait, since it may be gone by then. The wait is
// shorter than the shortest gap between hops, so the idle clip starts before the next hop is due.
eng::Routine BirdsAI::IdleAfterHop(eng::Handle<eng::Object> bird) {
  co_await eng::WaitSeconds(kHopIdle);
  if (bird) PlayClip(*bird, "bird_idle");
}

void BirdsAI::OnTriggerEnter(eng::Collider& other) {
  // Once off, a bear coming back does not turn the birds about mid-air.
  if (flying || !other.object().CompareTag(tags::kPlayer)) return;
  // A pending IdleAfterHop would otherwise switch a bird back to the idle clip in mid-flight.
  StopAllRoutines();
  for (int i = 0; i < object().childCount() && i < int(nextJumps.size()); ++i) {
    eng::Object* bird = object().child(i);
    const float yaw = float(eng::Random::Range(0, 360));
    const float tilt = float(eng::Random::Range(50, 85));
    bird->transform().setRotation(eng::Euler(eng::Vec3(0, yaw, tilt)));
    PlayClip(*bird, "bird_fly");
    // Replaces the hop time with a speed, 70 giving 7 units/s. This has to be done before Update
    // sees the flying flag, or a game time such as 63.2 would be used as a speed.
    nextJumps[std::size_t(i)] = float(eng::Random::Range(70, 90)) / 10;
  }
  flying = true;
  eng::Destroy(&object(), kFlockLifetime);
}
