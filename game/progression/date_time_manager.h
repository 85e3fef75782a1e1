#pragma once
// The wall clock of the hub: the device's local time read once a second into a cached "now", and
// the two calendar rules built on it: the daily mission changes at 10:00 local time (lives
// refilled on the first hub start after that moment) and the shop offer every six hours. All
// queries read the cached value, so a hub visit sees one consistent time.
//
// It lives on an object of its own: the advert confirmation deactivates the hub manager's object,
// and a tick routine owned there would die with it and freeze the countdowns.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/platform/clock.h"

#include <cstdint>
#include <string>

namespace eng {
class Text;
}

class DateTimeManager : public eng::Component {
 public:
  static constexpr int MISSION_TIME = 36000;  // seconds into the day of the mission reset, 10:00
  static constexpr int SHOP_TIME = 21600;     // length of a shop period, six hours
  static constexpr int SEC_PER_DAY = 86400;

  static inline eng::Handle<DateTimeManager> instance;
  // Cached local "now", as local seconds since 1970-01-01; outside the hub the last value set.
  static inline std::int64_t date = 0;

  eng::Handle<eng::Text> nextMissionTimeDisplay;  // the mission panel's countdown
  eng::Handle<eng::Text> shopTimeDisplay;         // the studio shop's countdown

  static std::int64_t GetTimestamp() { return date; }
  static int GetDay() { return static_cast<int>(GetTimestamp() / SEC_PER_DAY); }
  static std::uint32_t GetShopPeriod() { return static_cast<std::uint32_t>(GetTimestamp() / SHOP_TIME); }
  // 0 to 86399.
  static int GetSecondsInDay();
  // Seconds to the next 10:00 (0 at 10:00:00 itself) and to the next six-hour boundary (a full
  // period right at one).
  static int SecondsToMissionReset(int secondsInDay);
  static int SecondsToShopChange(int secondsInDay);

  // Stores now into the slot's timestamp and answers whether the slot's previous timestamp lies
  // after the last 10:00 reset. The change stays in memory until the next commit point.
  bool HasPlayedSinceMissionReset();
  void UpdateMissionTimeUI();
  void UpdateShopTimeUI();
  std::string TimeDisplay(int seconds) const;
  static std::string GetTimeString(int value);

  // The one-second tick: refreshes now, fires the 10:00 reset, updates the labels.
  eng::Routine Tick();
  // One tick's work without the wait (the routine and tests call it).
  void TickOnce();

  void Start() override;
  // A re-enabled clock restarts its tick, which its object's deactivation stopped.
  void OnEnable() override;

 private:
  void StartTick();
  eng::RoutineHandle tick_;
};
