#pragma once
// A wall clock showing the device's local time: the hands of children 1 (hours), 2 (minutes) and 3
// (seconds) turn about their forward axis once a second, only while the dial (child 0) is seen.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Renderer;
}

class Clock : public eng::Component {
 public:
  eng::Handle<eng::Renderer> clockRenderer;  // the dial

  // Hand angles in degrees for a time of day; the hour hand moves on by half a degree a minute
  // (in whole degrees), so 15:59 reads 479, the same as 119.
  static int HourAngle(int hour, int minute) { return 30 * hour + minute / 2; }
  static int MinuteAngle(int minute) { return 6 * minute; }
  static int SecondAngle(int second) { return 6 * second; }

  void UpdateClock();
  void Start() override;
};
