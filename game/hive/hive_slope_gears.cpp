#include "game/hive/hive_slope_gears.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

#include <algorithm>

TWK_COMPONENT(HiveSlopeGears) { t.field("gearCount", &HiveSlopeGears::gearCount); }

void HiveSlopeGears::OnEnable() {
  if (RollingGears() == 0) {
    // Nothing would roll: the cycle would only wait, and a gear count of 0 has no gap at all.
    if (gearCount <= 0) eng::log::Warn("{}: gearCount {}: no gears roll", object().path(), gearCount);
    return;
  }
  StartRoutine(Roll());
}

int HiveSlopeGears::RollingGears() const { return std::max(0, std::min(gearCount, object().childCount())); }

eng::ClipPlayer* HiveSlopeGears::GearClip(int i) const { return object().child(i)->GetComponent<eng::ClipPlayer>(); }

void HiveSlopeGears::PlaceInRandomLane(int i) {
  const int lane = eng::Random::Range(-2, 3);  // -2 to 2
  object().child(i)->transform().setLocalPosition(eng::Vec3(float(kLaneSpacing * lane), 0, 0));
}

eng::Routine HiveSlopeGears::Roll() {
  const int count = RollingGears();
  const float gap = Gap();
  for (int i = 0; i < count; ++i) {
    PlaceInRandomLane(i);
    if (eng::ClipPlayer* clip = GearClip(i)) {
      clip->Play();  // loads and selects the clip before the time is set
      clip->setTime(gap * float(i));
    }
  }
  // The routine ends with the component: disabling it stops the routine.
  for (int current = 0;; current = (current + 1) % count) {
    if (current < object().childCount()) {
      eng::ClipPlayer* clip = GearClip(current);
      if (clip) clip->Stop();
      co_await eng::EndOfFrame();
      if (current < object().childCount()) {
        PlaceInRandomLane(current);
        if ((clip = GearClip(current))) clip->Play();
      }
    }
    co_await eng::WaitSeconds(gap);
  }
}
