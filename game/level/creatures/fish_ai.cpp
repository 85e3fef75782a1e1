/*
 * Steers a school of fish with two directions per fish: a wanted one, revised by a routine a few
 * times a second, and a real one that Update eases toward it every frame and swims along. Think
 * picks the wanted direction from walls, the bear, chance and the water's limits, and marks scared
 * fish with an end time that Update reads to choose the speed. Movement needs the water to be
 * seen, while thinking also goes on when the bear is swimming.
 */
#include "game/level/creatures/fish_ai.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/core/fast_math.h"
#include "game/player/player_controller.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>

TWK_COMPONENT(FishAI) {
  t.field("waterHeight", &FishAI::waterHeight);
  t.field("waterRenderer", &FishAI::waterRenderer);
  t.field("swimmingBounds", &FishAI::swimmingBounds);
  t.state("scareTime", &FishAI::scareTime);
  t.state("targetDir", &FishAI::targetDir);
  t.state("realDir", &FishAI::realDir);
}

namespace {
constexpr int kDefaultLayerMask = 1;
}

void FishAI::Start() {
  started_ = true;
  Begin();
}

// Does nothing until Start has run, so the arrays and the routine are first set up there.
void FishAI::OnEnable() {
  // Switched back on later in the scene: the deactivation stopped the routine.
  if (started_ && eng::Time::timeSinceLevelLoad() > kRestartAfter) Begin();
}

void FishAI::Begin() {
  const std::size_t n = std::size_t(object().childCount());
  scareTime.assign(n, 0);
  targetDir.resize(n);
  realDir.resize(n);
  for (std::size_t i = 0; i < n; ++i) targetDir[i] = realDir[i] = eng::Random::OnUnitSphere();
  // Stopping the old routine first keeps a restart from leaving two of them changing the same
  // directions.
  StopRoutine(think_);
  think_ = StartRoutine(ChangeDirection());
}

bool FishAI::WaterSeen() const {
  const eng::Renderer* r = waterRenderer.get();
  return !r || r->isVisible();
}

void FishAI::Update() {
  if (!WaterSeen()) return;
  const float dt = eng::Time::deltaTime();
  const double now = eng::Time::time();
  const int n = std::min(object().childCount(), int(realDir.size()));
  for (int i = 0; i < n; ++i) {
    const std::size_t k = std::size_t(i);
    const float speed = scareTime[k] > now ? kFleeSpeed : kSwimSpeed;
    // The share covered grows with speed, so a fleeing fish also turns faster: at 0.02 s a frame
    // it is 0.04 when swimming and 0.1 when fleeing. The clamp keeps a long frame from
    // overshooting the wanted direction.
    realDir[k] += (targetDir[k] - realDir[k]) * std::clamp(speed * dt, 0.0f, 1.0f);
    eng::Transform& fish = object().child(i)->transform();
    // Easing between opposite directions can pass close to zero, which gives no heading to face.
    if (glm::length2(realDir[k]) > 1e-10f) fish.setForward(realDir[k]);
    fish.setPosition(fish.position() + realDir[k] * speed * dt);
  }
}

eng::Routine FishAI::ChangeDirection() {
  for (;;) {
    co_await eng::WaitSeconds(kThinkPeriod);
    PlayerController* p = PlayerController::instance.get();
    const bool bearInWater = p && p->IsInWater();
    if (!bearInWater && !WaterSeen()) continue;
    const eng::Vec3 bear = p ? p->transform().position() : eng::Vec3(0.0f);
    const int n = std::min(object().childCount(), int(targetDir.size()));
    for (int i = 0; i < n; ++i) Think(i, bearInWater, bear);
  }
}

void FishAI::Think(int i, bool bearInWater, const eng::Vec3& bear) {
  const std::size_t k = std::size_t(i);
  eng::Transform& fish = object().child(i)->transform();
  eng::Vec3& dir = targetDir[k];
  const eng::Vec3 pos = fish.position();
  // A wall ahead takes precedence: the fish turns straight back, and neither the bear nor chance
  // alters its direction in this check.
  if (FastMath::Raycast(pos, dir, kWallLook, kDefaultLayerMask)) {
    dir = -dir;
  } else {
    if (bearInWater) {
      // The limit is squared: a bear 4 units away gives 16 and scares the fish, one 5 units away
      // gives 25 and attracts it. The normalize in the other branch therefore never gets a zero
      // vector.
      if (glm::length2(pos - bear) < kScareDistance2) {
        dir = pos - bear;
        scareTime[k] = float(eng::Time::time()) + kFleeTime;
      } else {
        dir += (glm::normalize(bear - pos) - dir) * kCuriosity;
      }
    }
    const float pitch = float(eng::Random::Range(-10, 10));
    const float yaw = float(eng::Random::Range(-20, 20));
    dir = eng::Euler(eng::Vec3(pitch, yaw, 0)) * dir;
  }
  // Set after the steering above so that it overrides it, whatever the fish wanted; normalising
  // then rescales the whole direction.
  if (pos.y > waterHeight) dir.y = kDive;
  if (!swimmingBounds.Contains(pos)) fish.setPosition(swimmingBounds.center);
  // The direction is brought back to unit length because Update multiplies it by the speed; a
  // near-zero one becomes zero, since normalising it could give NaN.
  dir = glm::length(dir) < 1e-5f ? eng::Vec3(0.0f) : glm::normalize(dir);
}
