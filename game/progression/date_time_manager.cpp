/*
 * Keeps the hub's clock and applies the daily mission reset. Start reads the time, compares it
 * with the slot's timestamp to see whether a reset was missed, and then starts the tick. Each tick
 * refreshes the static date before anything else, because the reset test and both countdowns are
 * computed from it.
 */
#include "game/progression/date_time_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_cinematic.h"

#include <fmt/format.h>

TWK_COMPONENT(DateTimeManager) {
  t.field("nextMissionTimeDisplay", &DateTimeManager::nextMissionTimeDisplay);
  t.field("shopTimeDisplay", &DateTimeManager::shopTimeDisplay);
  t.method("UpdateMissionTimeUI", &DateTimeManager::UpdateMissionTimeUI);
  t.method("UpdateShopTimeUI", &DateTimeManager::UpdateShopTimeUI);
}

[[maybe_unused]] static const bool kClockStatics = [] {
  eng::RegisterStatic("DateTimeManager", "date", &DateTimeManager::date);
  eng::RegisterStaticReset("DateTimeManager", "instance", &DateTimeManager::instance);
  return true;
}();

namespace {
// The last reset was yesterday at 10:00 up to and including 10:00:00 itself, else today.
std::int64_t SinceLastReset(int s) {
  // At 09:00 (32400) this gives 32400 + 50400 = 82800, 23 hours; at 11:00 it gives 3600. The
  // result runs from 1 to 86400 and is never 0.
  return s <= DateTimeManager::MISSION_TIME ? s + (DateTimeManager::SEC_PER_DAY - DateTimeManager::MISSION_TIME)
                                            : s - DateTimeManager::MISSION_TIME;
}

// A hidden label is skipped, which saves formatting a text nobody sees.
bool LabelShown(const eng::Handle<eng::Text>& label) {
  const eng::Text* t = label.get();
  return t && t->object().activeInHierarchy();
}
}  // namespace

int DateTimeManager::GetSecondsInDay() {
  const eng::LocalTime t = eng::Clock::Breakdown(date);
  return t.hour * 3600 + t.minute * 60 + t.second;
}

int DateTimeManager::SecondsToMissionReset(int s) {
  // At 09:00 this is 3600; at 11:00 it is 86400 + 36000 - 39600 = 82800.
  return s <= MISSION_TIME ? MISSION_TIME - s : SEC_PER_DAY + MISSION_TIME - s;
}

// At 07:00 (25200) the remainder is 3600, which leaves 18000 seconds.
int DateTimeManager::SecondsToShopChange(int s) { return SHOP_TIME - (s % SHOP_TIME); }

bool DateTimeManager::HasPlayedSinceMissionReset() {
  SaveGame& save = SaveManager::GetCurrentSave();
  const std::int64_t old = save.timestamp;
  const std::int64_t now = GetTimestamp();
  // Overwrites the old timestamp, so a repeated call at once compares now with itself and answers
  // true. Use the first answer.
  save.timestamp = now;
  // Last played at 09:30 and started at 11:00 the same day, the gap is 5400 against 3600 since the
  // reset, so the answer is false.
  return now - old < SinceLastReset(GetSecondsInDay());
}

std::string DateTimeManager::GetTimeString(int value) {
  return value <= 9 ? fmt::format("0{}", value) : std::to_string(value);
}

std::string DateTimeManager::TimeDisplay(int seconds) const {
  const std::string pattern = LanguageManager::GetText("time_format");
  // 3725 seconds become "01", "02" and "05".
  const std::string h = GetTimeString(seconds / 3600), m = GetTimeString((seconds % 3600) / 60),
                    s = GetTimeString(seconds % 60);
  try {
    // The pattern comes from the translation at run time, so it cannot be checked at compile time
    // and a bad one throws.
    return fmt::format(fmt::runtime(pattern), h, m, s);
  } catch (const fmt::format_error&) {
    // A damaged translation must not stop the clock.
    eng::log::Warn("clock: bad \"time_format\" pattern '{}'", pattern);
    return h + ":" + m + ":" + s;
  }
}

void DateTimeManager::UpdateMissionTimeUI() {
  if (!LabelShown(nextMissionTimeDisplay)) return;
  nextMissionTimeDisplay->SetText(TimeDisplay(SecondsToMissionReset(GetSecondsInDay())));
}

void DateTimeManager::UpdateShopTimeUI() {
  if (!LabelShown(shopTimeDisplay)) return;
  shopTimeDisplay->SetText(LanguageManager::GetText("ui_item_time") + " " +
                           TimeDisplay(SecondsToShopChange(GetSecondsInDay())));
}

void DateTimeManager::TickOnce() {
  date = eng::Clock::NowLocalSeconds();
  // Only the mission state changes here; missionLife is left for Start to refill.
  if (GetSecondsInDay() == MISSION_TIME) {
    MissionCinematic::playCinematic = true;
    SaveManager::GetCurrentSave().hasFinishedMission = false;
    if (HubManager* hub = HubManager::instance.get()) hub->CancelShop("Verereziz");
  }
  UpdateMissionTimeUI();
  UpdateShopTimeUI();
}

eng::Routine DateTimeManager::Tick() {
  for (;;) {
    // Work comes before the wait, so the labels are filled without a second's delay.
    TickOnce();
    co_await eng::WaitSeconds(1);
  }
}

void DateTimeManager::StartTick() {
  // Both Start and OnEnable come here; the check keeps a single tick running.
  if (!tick_.running()) tick_ = StartRoutine(Tick());
}

void DateTimeManager::Start() {
  // Set here and not in Awake, because OnEnable takes it as the sign that Start has run.
  instance = this;
  // Must precede the check below, which compares and stores this value.
  date = eng::Clock::NowLocalSeconds();
  if (!HasPlayedSinceMissionReset()) {
    SaveGame& save = SaveManager::GetCurrentSave();
    // Fewer than 4 lives become 3, while 4 or more are kept.
    if (save.missionLife < 4) save.missionLife = 3;
    save.hasFinishedMission = false;
  }
  StartTick();
}

void DateTimeManager::OnEnable() {
  // Before the first frame Start does it; afterwards a reactivated object needs its tick back.
  if (instance.get() == this) StartTick();
}
