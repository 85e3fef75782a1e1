// The giver's panel in the real hub: today's mission with lives, the advert offer without, the
// practice note after the day's win, and the advert's five lives, written at once.
#include "engine/ui/text.h"
#include "tests/game/progression/hub_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace twk::test {
namespace {

// Opens the mission giver's panel in the hub and compares its texts and buttons with the save slot
// it was opened from. A panel test fills in the slot first, then Open loads the hub and shows the
// panel, and the mission's start or the advert's reward is called directly. The clock is fixed at
// noon, after the 10:00 change of day, so today's mission is the same on every run.
constexpr std::int64_t kNoonDay20454 = 20454LL * 86400 + 43200;  // mission 5, lava in level 2

class GiverPanelTest : public HubSceneTest {
 protected:
  void SetUp() override {
    HubSceneTest::SetUp();
    eng::Clock::SetFake(kNoonDay20454);
    // Without this, arriving could refill the lives and overwrite the count a test has set.
    Slot().timestamp = kNoonDay20454 - 60;  // played today: no refill on arrival
  }
  void TearDown() override {
    // The base is torn down while the clock is still fixed; the clock and the mission id are
    // process-wide and would reach the next test.
    HubSceneTest::TearDown();
    eng::Clock::ClearFake();
    MissionManager::currentMission = -1;
  }
  std::string TextOf(const std::string& path) const {
    eng::Object* o = Path(path);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    // A missing text reads differently from an empty one, since an empty Help line is a valid
    // result.
    return t ? t->GetText() : "<none>";
  }
  void Open() {
    HubManager& hub = PlayHub();
    hub.OpenShop("Verereziz");
    Seconds(0.1f);
  }
};

TEST_F(GiverPanelTest, WithLivesThePanelNamesTodaysMissionAndStartsItInItsLevel) {
  Slot().missionLife = 2;
  Slot().missionTokens = 4;
  Open();
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Title"), "Today's mission:\nLava run in Level 2");
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Help"), "");
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Lives/Count"), "x2");
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Tokens/Count"), "x4");
  EXPECT_TRUE(Active("Hub UI/Verereziz/Start Mission"));
  EXPECT_FALSE(Active("Hub UI/Verereziz/Headset Ad"));
  EXPECT_FALSE(Active("Hub UI/Verereziz/Debug button"));
  MissionManager::instance->PlayButton();
  EXPECT_EQ(MissionManager::currentMission, 5);
  EXPECT_TRUE(LevelLoader::isLoading) << "on its way to level_2";
}

TEST_F(GiverPanelTest, AfterTheDaysWinThePanelOffersPractice) {
  Slot().hasFinishedMission = true;
  Open();
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Title"), "Practice run:\nLava run in Level 2");
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Help"), "You already won today's mission.\nThis run is practice.");
}

TEST_F(GiverPanelTest, WithoutLivesThePanelOffersAnAdvertAndTheStartAsksForIt) {
  Slot().missionLife = 0;
  Open();
  EXPECT_FALSE(Active("Hub UI/Verereziz/Start Mission"));
  EXPECT_TRUE(Active("Hub UI/Verereziz/Headset Ad"));
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Title"), "Out of lives!");
  MissionManager::instance->PlayButton();
  EXPECT_EQ(MissionManager::currentMission, -1) << "no start without a life";
  EXPECT_TRUE(Active("GameManager/Canvas/Ad Screen")) << "the offer of a life for an advert";
  EXPECT_EQ(GameManager::instance->adReward, "missionLife");
}

TEST_F(GiverPanelTest, TheAdvertsLivesAreWrittenAtOnceAndRefillThePanel) {
  Slot().missionLife = 0;
  Open();
  // Removed first, so that finding the file afterwards proves a new write by the reward.
  std::filesystem::remove(data.path() / "data.json");
  AdsManager::GrantReward("missionLife");
  EXPECT_EQ(Slot().missionLife, 5);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "data.json")) << "a granted life survives the game ending";
  // The panel is not reopened: the reward has to refresh the one on show.
  EXPECT_TRUE(Active("Hub UI/Verereziz/Start Mission"));
  EXPECT_EQ(TextOf("Hub UI/Verereziz/Lives/Count"), "x5");
}

TEST_F(GiverPanelTest, TheHubEndsARunningMission) {
  MissionManager::currentMission = 3;
  PlayHub();
  EXPECT_EQ(MissionManager::currentMission, -1);
}

}  // namespace
}  // namespace twk::test
