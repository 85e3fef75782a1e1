/*
 * Adds roaming to NPC. Update runs the base's talk handling first, then either waits at the
 * reached point or walks toward it, unless the character was facing the player as of the last
 * LateUpdate. lastTargetReached marks the frame of arrival, and nextDecision holds the time when
 * the stay ends.
 */
#include "game/cinematics/moving_npc.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/core/fast_math.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(MovingNPC) {
  DescribeNpcFields(t);
  t.field("pathPoints", &MovingNPC::pathPoints);
  t.field("walkSpeed", &MovingNPC::walkSpeed);
  t.state("nearPlayer", &NPC::nearPlayer);
  t.state("lastTargetReached", &MovingNPC::lastTargetReached);
  t.state("nextPoint", &MovingNPC::nextPoint);
  t.state("nextDecision", &MovingNPC::nextDecision);
}

namespace {
void SetAnimBool(eng::Animator* a, const char* name, bool v) {
  if (a && a->HasParameter(name)) a->SetBool(name, v);
}
void SetAnimInt(eng::Animator* a, const char* name, int v) {
  if (a && a->HasParameter(name)) a->SetInteger(name, v);
}
}  // namespace

void MovingNPC::Start() {
  NPC::Start();
  nextDecision = eng::Time::time() + eng::Random::Range(1, 40) / 10.0;
  if (object().childCount() > 0) anim = object().child(0)->GetComponent<eng::Animator>();
  if (head) headRenderer = head->GetComponentInChildren<eng::Renderer>(true);
}

void MovingNPC::Update() {
  NPC::Update();
  const eng::Renderer* r = headRenderer.get();
  // Without a head renderer the character counts as visible; with fewer than two points there is
  // nowhere to roam.
  if ((r && !r->isVisible()) || pathPoints.size() < 2) return;
  nextPoint = std::clamp(nextPoint, 0, static_cast<int>(pathPoints.size()) - 1);
  const eng::Vec3 target = pathPoints[static_cast<std::size_t>(nextPoint)];
  const eng::Vec3 d = target - transform().position();
  bool walked = false, reached = false;
  // Squared, so 0.2 means within about 0.45 units.
  if (glm::dot(d, d) < kArrived) {
    reached = true;
    // Only on the arrival frame; otherwise each frame would push nextDecision back and start
    // another gesture.
    if (!lastTargetReached) {
      nextDecision = eng::Time::time() + eng::Random::Range(30, 50) / 10.0;
      StartRoutine(IdleAnim());
    }
    // The draw may return the same point; the time has then still passed, so the next frame draws
    // again.
    if (eng::Time::time() > nextDecision)
      nextPoint = eng::Random::Range(0, static_cast<int>(pathPoints.size()));
  } else if (!IsFacingPlayer()) {
    Walk(target);
    walked = true;
  }
  SetAnimBool(anim.get(), "walk", walked);
  lastTargetReached = reached;
}

void MovingNPC::Walk(const eng::Vec3& target) {
  eng::Vec3 to = target - transform().position();
  eng::Vec3 dir = glm::dot(to, to) > 1e-8f ? glm::normalize(to) : transform().forward();
  const float noise = FastMath::PerlinNoiseAxis(0, static_cast<float>(eng::Time::time()) * 0.5f);
  // For a character facing its target, a noise of 1 leans the walk about 27 degrees to the side.
  dir += transform().right() * kWander * noise;
  dir.y = 0;
  const float dt = eng::Time::deltaTime();
  if (glm::dot(dir, dir) > 1e-8f) {
    const eng::Quat goal = eng::LookRotation(dir, eng::Vec3(0, 1, 0));
    const eng::Quat now = transform().rotation();
    const float gap = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * goal)));
    const float step = kTurnSpeed * dt;
    // Caps the turn: with a gap of 90 degrees and a 0.02 s frame, step is 4 and the slerp covers
    // 4/90 of the gap.
    transform().setRotation(gap <= step || gap < 1e-4f ? goal : glm::slerp(now, goal, step / gap));
  }
  // Moves along its own forward, not straight at the target, so the path curves while it turns.
  transform().setPosition(transform().position() + transform().forward() * walkSpeed * dt);
}

eng::Routine MovingNPC::IdleAnim() {
  co_await eng::WaitSeconds(eng::Random::Range(1, 15) / 10.0);
  // A draw of 0 is the resting value, so that time no gesture is set.
  SetAnimInt(anim.get(), "idle_anim", eng::Random::Range(0, 3));
  co_await eng::WaitSeconds(1);
  SetAnimInt(anim.get(), "idle_anim", 0);
}
