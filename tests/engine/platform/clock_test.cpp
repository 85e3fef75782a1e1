/*
 * Checks the clock both with a fake time set, where the seconds are broken down to a calendar date
 * without an offset, and with the real time shifted by the zone in TZ.
 */
#include "engine/platform/clock.h"

#include <ctime>
#include <tuple>

#include "platform_fixture.h"

namespace {
using namespace twk_test;

class ClockTest : public PlatformTest {
 protected:
  void TearDown() override {
    eng::Clock::ClearFake();
    PlatformTest::TearDown();
    // tzset reads TZ again, so it comes after the base TearDown and picks up the value left by it.
    tzset();
  }
};

TEST_F(ClockTest, FakeClockAndCalendar) {
  struct Case {
    std::int64_t seconds;
    eng::LocalTime expected;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},
      {-1, {1969, 12, 31, 23, 59, 59}},
      {951782400, {2000, 2, 29, 0, 0, 0}},
      {1709251199, {2024, 2, 29, 23, 59, 59}},
      {4107542400, {2100, 3, 1, 0, 0, 0}},  // 2100 is no leap year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    eng::Clock::SetFake(c.seconds);
    EXPECT_EQ(eng::Clock::NowLocalSeconds(), c.seconds);
    const eng::LocalTime t = eng::Clock::NowLocal();
    EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second),
              std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                       c.expected.minute, c.expected.second));
  }
}

TEST_F(ClockTest, RealClockAddsTheLocalOffset) {
  // POSIX TZ "XYZ-2" is two hours east of UTC, without daylight saving.
  SetEnv("TZ", "XYZ-2");
  tzset();
  const std::int64_t before = std::time(nullptr);
  const std::int64_t local = eng::Clock::NowLocalSeconds();
  const std::int64_t after = std::time(nullptr);
  // A second may tick over between the calls, so the result is held between two readings; two
  // hours are 7200 seconds.
  EXPECT_GE(local, before + 7200);
  EXPECT_LE(local, after + 7200);
  EXPECT_FALSE(eng::Clock::IsFake());
}

}  // namespace
