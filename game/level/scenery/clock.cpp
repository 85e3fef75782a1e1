/*
 * Finds the dial's renderer at start, then reads the local time each second and sets all three
 * hands from it, so a skipped tick leaves no error to catch up on.
 */
#include "game/level/scenery/clock.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/platform/clock.h"
#include "engine/render/components.h"

TWK_COMPONENT(Clock) {
  t.field("clockRenderer", &Clock::clockRenderer);
  t.method("UpdateClock", &Clock::UpdateClock);
}

void Clock::Start() {
  if (!clockRenderer && object().childCount() > 0) clockRenderer = object().child(0)->GetComponent<eng::Renderer>();
  UpdateClock();
  // The first repeat comes after a second, hence the direct call before it.
  InvokeRepeating("UpdateClock", 1, 1);
}

void Clock::UpdateClock() {
  const eng::Renderer* dial = clockRenderer.get();
  // Child 3 is the highest index used below.
  if (!dial || !dial->isVisible() || object().childCount() < 4) return;
  const eng::LocalTime now = eng::Clock::NowLocal();
  const auto turn = [this](int child, int degrees) {
    object().child(child)->transform().setLocalEulerAngles(eng::Vec3(0, 0, float(degrees)));
  };
  turn(1, HourAngle(now.hour, now.minute));
  turn(2, MinuteAngle(now.minute));
  turn(3, SecondAngle(now.second));
}
