/*
 * Start fills the river once and OnEnable runs the loop that keeps feeding it; both make rafts
 * through SpawnPlatform. The speed that spaces them is read from the template's data, so it is
 * known before a raft exists.
 */
#include "game/hive/hive_river_platforms.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "game/level/platforms/spline_platform.h"

namespace {
constexpr float kDefaultRaftSpeed = 1;  // SplinePlatform's own default
}  // namespace

TWK_COMPONENT(HiveRiverPlatforms) {
  t.field("spawnDelay", &HiveRiverPlatforms::spawnDelay);
  t.field("path", &HiveRiverPlatforms::path);
  t.field("platformPrefab", &HiveRiverPlatforms::platformPrefab);
}

void HiveRiverPlatforms::OnEnable() {
  // Enabling again must not leave two loops launching rafts side by side.
  StopAllRoutines();
  if (CanFlow()) StartRoutine(SpawnLoop());
}

void HiveRiverPlatforms::Start() {
  // This also protects the loop below: a step of 0 would never get past offset 0.
  if (!CanFlow()) {
    eng::log::Warn("{}: river stands still (spawnDelay {}, raft speed {}): no rafts", object().path(), spawnDelay,
                   PlatformSpeed());
    return;
  }
  const float length = BezierPath::Of(path).Length();
  const float speed = PlatformSpeed();
  const float step = speed * spawnDelay;
  // With length 20, speed 2 and delay 2 the step is 4 and rafts go to 0, 4, 8, 12 and 16. The last
  // second of travel before the end gets none.
  for (float o = 0; o < length - speed; o += step) SpawnPlatform(o);
}

bool HiveRiverPlatforms::CanFlow() const { return spawnDelay > 0 && PlatformSpeed() > 0; }

eng::Routine HiveRiverPlatforms::SpawnLoop() {
  // The wait comes first: the river's start already holds the raft made at offset 0.
  for (;;) {
    co_await eng::WaitSeconds(spawnDelay);
    SpawnPlatform(0);
  }
}

float HiveRiverPlatforms::PlatformSpeed() const {
  const eng::json* data = platformPrefab.empty() ? nullptr : eng::World().TemplateData(platformPrefab);
  if (!data || !data->contains("components") || !(*data)["components"].is_array()) return 0;
  for (const eng::json& c : (*data)["components"])
    if (c.is_object() && c.value("type", "") == "SplinePlatform") {
      const auto it = c.find("speed");
      // A SplinePlatform without a numeric speed counts as the default, while a template without
      // the component gives 0 and stops the river.
      return it != c.end() && it->is_number() ? it->get<float>() : kDefaultRaftSpeed;
    }
  return 0;
}

eng::Object* HiveRiverPlatforms::SpawnPlatform(float offset) {
  const eng::Vec3 start = BezierPath::Of(path).Empty() ? transform().position() : BezierPath::Of(path).PositionAtParameter(0);
  eng::Object* o = platformPrefab.empty() ? nullptr : eng::World().Instantiate(platformPrefab, start, eng::kQuatIdentity, &object());
  if (!o) return nullptr;
  if (SplinePlatform* p = o->GetComponent<SplinePlatform>()) {
    p->path = path;
    p->pathOffset = offset;
    // The integer ranges leave out their upper end: -5 to 5 sideways, 0.5 to 3.5 in height, and a
    // turn of 0 to 359 below.
    p->positionOffset = eng::Vec3(float(eng::Random::Range(-5, 6)), float(eng::Random::Range(0, 4)) + 0.5f, 0);
    p->rotationOffset = float(eng::Random::Range(0, 360));
  }
  return o;
}
