/*
 * Scatters copies of a bear template over a rectangle of ground, once, in Start. It walks a grid
 * with a step of `spread`, shifts each grid point at random and casts a ray straight down from
 * about 100 units up. A hit becomes a bear parented to this object, wearing the configured hat; a
 * miss leaves that spot empty.
 */
#include "game/level/mass_place_bears.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(MassPlaceBears) {
  t.field("bearPrefab", &MassPlaceBears::bearPrefab);
  t.field("area", &MassPlaceBears::area);
  t.field("spread", &MassPlaceBears::spread);
  t.field("headItem", &MassPlaceBears::headItem);
}

void MassPlaceBears::Start() {
  // A step of zero or less would never move x or z forward, so the loops below would not end.
  if (spread <= 0) return;
  const PlayerController* player = PlayerController::instance.get();
  const int ground = player ? player->GetGroundLayers() : eng::kDefaultRaycastLayers;
  const float half = spread / 2;
  // The maximum is excluded: from 0 to 10 with a spread of 3, x takes 0, 3, 6 and 9.
  for (float x = area.XMin(); x < area.XMax(); x += spread) {
    for (float z = area.YMin(); z < area.YMax(); z += spread) {
      const eng::Vec3 r = eng::Random::InsideUnitSphere();
      // With a spread of 3 the shift is at most 1.5 units, so a bear can land slightly outside
      // `area`.
      const eng::Vec3 origin(x + r.x * half, 100 + r.y * half, z + r.z * half);
      eng::RaycastHit hit;
      if (!eng::Physics::Raycast(origin, eng::Vec3(0, -1, 0), hit, 150, ground, eng::QueryTriggers::Ignore)) continue;
      const eng::Quat turn = eng::Euler(0, static_cast<float>(eng::Random::Range(-30, 30)), 0);
      eng::Object* bear = eng::World().Instantiate(bearPrefab, hit.point, turn, &object());
      if (!bear) return;  // no such template: logged once, no point in trying the rest
      if (auto* cosmetics = bear->GetComponentInChildren<BearCosmetics>(true))
        cosmetics->DisplayCosmetic(headItem, Cosmetic::CosmeticType::Hat);
    }
  }
}
