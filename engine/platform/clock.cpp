/*
 * Yields local time as one count of seconds and splits such a count into calendar fields. The
 * count is the system time plus the UTC offset, or a fixed value while a fake is set. The offset
 * is already in the count, so the split needs no time zone. The fake is shared by the whole
 * process.
 */
#include "engine/platform/clock.h"

#include <atomic>
#include <ctime>

namespace eng {
namespace {
std::atomic<bool> g_fake{false};
std::atomic<std::int64_t> g_fakeSeconds{0};

// Days since 1970-01-01 to a civil date (proleptic Gregorian), valid for any int64 day count
// that fits a year in int.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Counts from 0000-03-01, so the leap day ends each year. Day 0 becomes 719468: era 4, year 369
  // of it, day 306, hence 1970-01-01.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}
}  // namespace

std::int64_t Clock::NowLocalSeconds() {
  if (g_fake.load()) return g_fakeSeconds.load();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return static_cast<std::int64_t>(now);
  return static_cast<std::int64_t>(now) + tm.tm_gmtoff;
}

LocalTime Clock::NowLocal() { return Breakdown(NowLocalSeconds()); }

LocalTime Clock::Breakdown(std::int64_t localSeconds) {
  std::int64_t days = localSeconds / 86400;
  std::int64_t rest = localSeconds % 86400;
  // Division truncates toward zero, so -1 second first gives day 0, rest -1; this makes it
  // 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

void Clock::SetFake(std::int64_t localSeconds) {
  // Stored before the flag, so a reader that sees the flag also sees this value.
  g_fakeSeconds.store(localSeconds);
  g_fake.store(true);
}

void Clock::ClearFake() { g_fake.store(false); }

bool Clock::IsFake() { return g_fake.load(); }

}  // namespace eng
