// The wall clock over the real hub: the daily reset at 10:00 with the lives it refills, the
// countdown labels, the tick's own reset and a tick that outlives the advert confirmation.
#include "engine/platform/clock.h"
#include "engine/ui/text.h"
#include "hub_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace {

using twk::test::HubSceneTest;

constexpr std::int64_t kToday = 20454;  // 2026-01-01, in days since 1970

// Seconds since 1970 for a time of day counted in days from kToday, so a negative `day` lies
// before it: At(-1, 10, 0, 5) is 86395 seconds before At(0, 10, 0, 0).
std::int64_t At(int day, int h, int m, int s) { return (kToday + day) * 86400 + h * 3600 + m * 60 + s; }

class WallClockTest : public HubSceneTest {
 protected:
  // The fake time belongs to the process, not to the hub, so it is cleared here or later tests
  // would inherit it. The base goes first, so the hub is still torn down under the fake time.
  void TearDown() override {
    HubSceneTest::TearDown();
    eng::Clock::ClearFake();
  }
  // Sets the time before the hub starts, since the start compares it with the slot's timestamp.
  // The first call in a test launches the hub; later ones reload the scene in the same runtime,
  // keeping what the test wrote into the slot.
  void StartHubAt(std::int64_t now) {
    eng::Clock::SetFake(now);
    if (!rt) PlayHub();
    else {
      rt->LoadSceneNow("hub");
      Seconds(0.2f);
    }
  }
  std::string Label(const std::string& path) const { return Path(path)->GetComponent<eng::Text>()->text; }
};

}  // namespace

// `played` means the start finds no reset since the last timestamp, so lives stay as they are.
TEST_F(WallClockTest, TheFirstHubStartAfterTenRefillsLivesAndClearsTheWin) {
  // `finished`: the won mission stays won; the clock's first tick at exactly 10:00:00 reopens it.
  struct Case { const char* what; std::int64_t last, now; bool played, finished; };
  const Case cases[] = {
      {"09:59:59 against yesterday 10:00:05", At(-1, 10, 0, 5), At(0, 9, 59, 59), true, true},
      {"10:00:01 against 09:59:00", At(0, 9, 59, 0), At(0, 10, 0, 1), false, false},
      {"10:00:00 itself still counts as before the reset", At(0, 9, 59, 0), At(0, 10, 0, 0), true, false},
      {"a new slot", 0, At(0, 12, 0, 0), false, false},
      {"two days later, after 10:00", At(-2, 11, 0, 0), At(0, 11, 0, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One count below the refill level of 3 and one above it: a reset raises 2 to 3 but must not
    // cut 4 down.
    for (const int lives : {2, 4}) {
      Slot().timestamp = c.last;
      Slot().missionLife = lives;
      Slot().hasFinishedMission = true;
      StartHubAt(c.now);
      EXPECT_EQ(Slot().timestamp, c.now);
      EXPECT_EQ(Slot().missionLife, c.played || lives >= 4 ? lives : 3) << lives << " lives";
      EXPECT_EQ(Slot().hasFinishedMission, c.finished);
    }
  }
  // The change waits in memory for the next commit point.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "data.json"));
}

TEST_F(WallClockTest, CountdownsShowTheTimeToTheNextTenOClockAndShopChange) {
  StartHubAt(At(0, 12, 0, 0));
  // Both panels have to be showing, as a tick skips the labels of hidden ones.
  Path("Hub UI/Verereziz")->SetActive(true);
  Path("Hub UI/Shop")->SetActive(true);
  struct Case { int h, m, s; const char* mission; const char* shop; };
  // The mission counts down to 10:00 and the shop to the next of 0:00, 6:00, 12:00 and 18:00. On
  // the exact second they differ: the mission shows zero at 10:00:00, the shop a full six hours at
  // 6:00:00.
  const Case cases[] = {
      {10, 0, 0, "00:00:00", "02:00:00"}, {10, 0, 1, "23:59:59", "01:59:59"}, {0, 0, 0, "10:00:00", "06:00:00"},
      {5, 59, 59, "04:00:01", "00:00:01"}, {6, 0, 0, "04:00:00", "06:00:00"}, {23, 59, 59, "10:00:01", "00:00:01"},
  };
  DateTimeManager& clock = *DateTimeManager::instance;
  for (const Case& c : cases) {
    eng::Clock::SetFake(At(0, c.h, c.m, c.s));
    clock.TickOnce();
    EXPECT_EQ(Label("Hub UI/Verereziz/Next Mission/Time"), c.mission) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(Label("Hub UI/Shop/Offer Time"), std::string("New items in ") + c.shop) << c.h << ":" << c.m;
  }
  // A hidden label is left alone.
  Path("Hub UI/Shop")->SetActive(false);
  eng::Clock::SetFake(At(0, 1, 0, 0));
  clock.TickOnce();
  // Still the text of the last case, 23:59:59; a refreshed label would read 05:00:00.
  EXPECT_EQ(Label("Hub UI/Shop/Offer Time"), "New items in 00:00:01");

  struct Digits { int value; const char* text; };
  for (const Digits d : {Digits{0, "00"}, Digits{7, "07"}, Digits{9, "09"}, Digits{10, "10"}, Digits{12, "12"}})
    EXPECT_EQ(DateTimeManager::GetTimeString(d.value), d.text);
  EXPECT_EQ(DateTimeManager::GetDay(), static_cast<int>(kToday));
  // Four six-hour periods a day; at the 01:00 set above, the day's first is running, so nothing is
  // added to kToday * 4.
  EXPECT_EQ(DateTimeManager::GetShopPeriod(), static_cast<std::uint32_t>(kToday * 4));
}

TEST_F(WallClockTest, ATickOnTenOClockReopensTheMissionAndClosesItsGiver) {
  StartHubAt(At(0, 9, 59, 58));
  HubManager::instance->OpenShop("Verereziz");
  Slot().hasFinishedMission = true;
  Slot().missionLife = 1;
  eng::Clock::SetFake(At(0, 10, 0, 1));  // a tick past the second: nothing
  // Just over a second, long enough for the hub's own one-second tick to run without TickOnce.
  Seconds(1.1f);
  EXPECT_TRUE(Active("Hub UI/Verereziz"));
  EXPECT_TRUE(Slot().hasFinishedMission);
  eng::Clock::SetFake(At(1, 10, 0, 0));
  Seconds(1.1f);
  EXPECT_FALSE(Active("Hub UI/Verereziz"));
  EXPECT_FALSE(Slot().hasFinishedMission);
  EXPECT_TRUE(MissionCinematic::playCinematic);
  EXPECT_EQ(Slot().missionLife, 1) << "only a hub start refills lives";
}

TEST_F(WallClockTest, TheTickOutlivesTheAdvertConfirmationAndItsObjectBeingHidden) {
  StartHubAt(At(0, 12, 0, 0));
  GameManager::instance->ConfirmRewardedAd("6hp");
  Seconds(0.5f);
  GameManager::instance->CancelRewardedAd();
  eng::Clock::SetFake(At(0, 13, 0, 0));
  Seconds(1.1f);
  // Only a tick after the cancel can have brought the date to 13:00, so a match shows the tick
  // still runs.
  EXPECT_EQ(DateTimeManager::date, At(0, 13, 0, 0));

  // Hidden and shown again with no frame between; the 14:00 date below then needs a tick from
  // after this.
  Path("Clock")->SetActive(false);
  Path("Clock")->SetActive(true);
  eng::Clock::SetFake(At(0, 14, 0, 0));
  Seconds(1.1f);
  EXPECT_EQ(DateTimeManager::date, At(0, 14, 0, 0));
}
