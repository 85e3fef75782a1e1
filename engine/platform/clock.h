#pragma once
// The device's local clock. Tests and the headless runner fix it with SetFake.
#include <cstdint>

namespace eng {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  // Local wall-clock seconds since 1970-01-01 00:00: UTC epoch seconds plus the current
  // local UTC offset.
  static std::int64_t NowLocalSeconds();
  static LocalTime NowLocal();
  // Calendar fields of a local-seconds value.
  static LocalTime Breakdown(std::int64_t localSeconds);

  // From now on NowLocalSeconds returns `localSeconds` until ClearFake.
  static void SetFake(std::int64_t localSeconds);
  static void ClearFake();
  static bool IsFake();
};

}  // namespace eng
