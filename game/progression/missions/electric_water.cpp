/*
 * Scatters the trail objects around the player anew on each Update, without keeping any position
 * between frames.
 */
#include "game/progression/missions/electric_water.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(ElectricWater) {
  t.field("electricityHeight", &ElectricWater::electricityHeight);
  t.field("minBound", &ElectricWater::minBound);
  t.field("maxBound", &ElectricWater::maxBound);
  t.field("trails", &ElectricWater::trails);
}

void ElectricWater::Update() {
  eng::Object* holder = trails.get();
  const PlayerController* player = PlayerController::instance.get();
  // At a time scale of 0.1 or less the trails hold still instead of flickering through a pause.
  if (!holder || !player || eng::Time::timeScale() <= 0.1f) return;
  const eng::Vec3 p = player->transform().position();
  for (int i = 0; i < holder->childCount(); ++i) {
    // Both axes are rolled separately and then clamped to the same bounds. A bear at x 130 with a
    // roll of 19 gives 149, which is pulled back to 135, so trails gather along a wall when the
    // bear is near it.
    const float x = std::clamp(p.x + static_cast<float>(eng::Random::Range(-kSpread, kSpread)), minBound, maxBound);
    const float z = std::clamp(p.z + static_cast<float>(eng::Random::Range(-kSpread, kSpread)), minBound, maxBound);
    const float yaw = static_cast<float>(eng::Random::Range(0, 360));
    holder->child(i)->transform().SetPositionAndRotation(eng::Vec3(x, electricityHeight, z),
                                                         eng::Euler(eng::Vec3(0, yaw, 0)));
  }
}
