// Bear cages, the end-of-run panel, the bear gate and the key arrow, over the real game-manager
// template in a level scene.
#include "engine/platform/prefs.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/keys_manager.h"
#include "game/core/language_manager.h"
#include "game/core/timer_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/bear_gate.h"
#include "game/level/coin_helper.h"
#include "game/level/key_helper.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

using twk::test::GameSceneTest;

namespace {

// The games service as the tests see it: what the signed-in reporting handed over.
class RecordingGames : public GamesServiceManager {
 public:
  // Calls since the fixture was built. Tests read it before and after an action and check the
  // difference, so commits made while the level starts do not count toward the action.
  int commits = 0;
  // Holds the last value reported for each id. A test that reads an id with `at` fails by
  // exception when nothing was reported under it.
  std::map<std::string, double> achievements;
  std::map<std::string, int> scores;
  void AutoSaveToCloud() override { ++commits; }
  void ReportAchievement(const std::string& id, double percent) override { achievements[id] = percent; }
  void ReportScore(const std::string& id, int score) override { scores[id] = score; }
};

// Eight cages under "Cages" (bear ids 0 to 7, 4 apart on x), the last one opened by coins, and a
// ninth child beyond the level's eight.
std::string Cages() {
  // Cage i stands at x = 4 * i, z = 10, and its bear id equals i up to cage 7. Positions checked
  // further down follow from this: cage 2 is at x 8 and cage 3 at x 12. Cage 7 is the one without
  // a key, and cage 8 holds bear 20, so its index and id differ on purpose.
  std::string children;
  for (int i = 0; i < 9; ++i) {
    if (i) children += ",";
    // Doubled braces are fmt's escape for literal JSON braces; the single ones take the arguments
    // by position: index, x, bear id, key use.
    children += fmt::format(
        R"({{"name": "Cage {0}", "position": [{1}, 0, 10], "components": [{{"type": "BoxCollider", "size": [2, 2, 2]}},
           {{"type": "BearCage", "bearID": {2}, "isUsingKey": {3}}}],
           "children": [{{"name": "cage"}}, {{"name": "bear"}}]}})",
        i, 4 * i, i == 8 ? 20 : i, i == 7 ? "false" : "true");
  }
  return R"({"name": "Cages", "children": [)" + children + "]}";
}

// A gate that needs three freed bears. Its parts are referred to by path from the scene's root, so
// renaming "Bear Gate" or a child means changing the matching field too. The anchor is 2 above the
// gate's origin, which makes the expected door position (0, 2, 30).
const char* kGate = R"({"name": "Bear Gate", "position": [0, 0, 30], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "BearGate", "openCondition": 3, "gate": "Bear Gate/Gate", "conditionDisplay": "Bear Gate/Display",
     "keyHelperAnchor": "Bear Gate/Anchor", "vurezeTip": "Bear Gate/Tip", "additionalCollider": "Bear Gate/Blocker"}],
  "children": [{"name": "Gate"}, {"name": "Anchor", "position": [0, 2, 0]}, {"name": "Tip"}, {"name": "Blocker"},
    {"name": "Display", "children": [
      {"name": "Current Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Target Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

// Fixture for the cage, gate and arrow tests. It puts a recording games service in place before a
// level is loaded, then drives cages by handing an attack collider straight to their trigger
// handler, so no physics overlap has to be staged.
class CageTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Set before any test calls PlayLevel, so the scene starts up with the player signed in and
    // the recorder already installed.
    GamesServiceManager::isLogged = true;
    GamesServiceManager::instance = &games;
  }
  void TearDown() override {
    // `games` is a member and dies with the fixture, while the instance is static. Dropping the
    // pointer first also keeps the base class's teardown from reaching the recorder.
    GamesServiceManager::instance.reset();
    GamesServiceManager::isLogged = false;
    GameSceneTest::TearDown();
  }

  // The level with its cages, a key manager and `extra` objects.
  void PlayLevel(const std::string& extra = "") {
    std::string objects = Cages() + R"(, {"name": "Keys", "components": [{"type": "KeysManager"}]},
      {"name": "Key Helper", "components": [{"type": "KeyHelper"}]})";
    // `extra` is one or more JSON objects separated by commas, without a leading comma; an empty
    // string must add nothing, or the list would end in a stray comma.
    if (!extra.empty()) objects += "," + extra;
    Scene("level_1", objects);
    Play("level_1");
    // Made after Play, so that it belongs to the running level. The tag is what makes a cage
    // accept the hit; one test changes it to check the refusal.
    attack = rt->CreateObject("Attack");
    attack->setTag("PlayerAttack");
    attackCollider = attack->AddComponent<eng::SphereCollider>();
  }
  // Looks up by the index in the name, not by bear id: Cage(8) holds bear 20. The result is
  // dereferenced unchecked, so the cage must exist in the loaded scene.
  BearCage& Cage(int i) const { return *Path("Cages/Cage " + std::to_string(i))->GetComponent<BearCage>(); }
  KeysManager& Keys() const { return *rt->FindObjectOfType<KeysManager>(); }
  // Calls the handler directly, so it reaches the cage even when its collider is disabled, and
  // everything the handler does at once can be checked without running a frame.
  void Hit(int i) { Cage(i).OnTriggerEnter(*attackCollider); }
  std::string Label(const std::string& p) const {
    eng::Object* o = Path("GameManager/Canvas/End Game/" + p);
    auto* t = o ? o->GetComponentInChildren<eng::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  static SaveGame& Save() { return SaveManager::GetCurrentSave(); }
  // Writes the timer itself, which gives an exact run time without playing frames.
  static void SetRunTime(float t) { TimerManager::instance->timer = t; }

  RecordingGames games;
  eng::Object* attack = nullptr;
  eng::SphereCollider* attackCollider = nullptr;
};

}  // namespace

// All checks up to ResumeLevel run without a frame in between, so the timer stop, the save, the
// panel, the reports and the camera shot must all come from the hit itself.
TEST_F(CageTest, OpeningEndsTheRunWithThePanelTheSaveAndTheReports) {
  PlayLevel();
  Keys().AddKey(2);
  TimerManager::instance->timerStarted = true;
  // 83.125 is exact in binary, so 8312.5 hundredths is a true tie and shows the rounding of the
  // stored time, while the score in milliseconds is exactly 83125.
  SetRunTime(83.125f);
  const int before = games.commits;
  Hit(2);

  EXPECT_FALSE(TimerManager::instance->timerStarted);
  EXPECT_TRUE(PlayerController::instance->isInvulnerable);
  EXPECT_EQ(GameManager::instance->currentCage.get(), &Cage(2));
  EXPECT_TRUE(Save().savedBears[2]);
  EXPECT_EQ(Save().bestTimes[2], 8312);  // halves to even
  // The key is spent on opening, and the cage's box is switched off with it.
  EXPECT_FALSE(Keys().HasKey(2));
  EXPECT_FALSE(Cage(2).GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_EQ(games.commits - before, 1);

  // The panel: bear 2 ("Clover", gold 25 s).
  EXPECT_TRUE(Active("GameManager/Canvas/End Game"));
  EXPECT_EQ(Label("Title/Text"), "Freed Clover!");
  EXPECT_EQ(Label("Time"), "Time: 01:23.12");
  // 83.125 - 25 = 58.125, shown as 58.12. The slot held no time for this bear, so the run counts
  // as a new best although it misses the gold time.
  EXPECT_EQ(Label("Gold Time"), "Gold time: 00:25.00 (+00:58.12) New best time!");
  EXPECT_EQ(Label("Collected Coins"), "Coins: 0");
  EXPECT_FALSE(Active("GameManager/Canvas/End Game/Buttons/Fast Restart"));

  // The games service: the run in milliseconds on the bear's board, the bear counts.
  EXPECT_EQ(games.scores.at("leaderboard_bear_02"), 83125);
  EXPECT_DOUBLE_EQ(games.achievements.at(GamesServiceManager::achievementFirstBear), 100.0);
  // One freed bear is 1 of 10, or 10 percent, and 1 of 20, or 5 percent.
  EXPECT_DOUBLE_EQ(games.achievements.at(GamesServiceManager::achievement10Bears), 10.0);
  EXPECT_DOUBLE_EQ(games.achievements.at(GamesServiceManager::achievement20Bears), 5.0);

  // The camera holds on the cage: 3 up and 6 in front, looking back down at it.
  const CinematicManager& cm = *CinematicManager::instance;
  ASSERT_TRUE(cm.isRunning);
  ASSERT_NE(cm.CurrentShot(), nullptr);
  EXPECT_EQ(cm.CurrentShot()->cameraMode, CameraMode::Wait);
  // Cage 2 is at (8, 0, 10); adding 3 on y and 6 on z gives (8, 3, 16).
  const eng::Vec3 p = cm.CurrentShot()->position;
  EXPECT_NEAR(p.x, 8, 1e-4);
  EXPECT_NEAR(p.y, 3, 1e-4);
  EXPECT_NEAR(p.z, 16, 1e-4);
  // A yaw of 180 turns the view back along -z. With a pitch of 20 over a distance of 6, the line
  // of sight drops about 2.2 and meets the cage roughly 0.8 above its origin.
  EXPECT_NEAR(cm.CurrentShot()->rotation.x, 20, 1e-3);
  EXPECT_NEAR(cm.CurrentShot()->rotation.y, 180, 1e-3);

  // Resuming gives the level back and removes the cage.
  GameManager::instance->ResumeLevel();
  Seconds(0.1f);
  EXPECT_FALSE(Active("GameManager/Canvas/End Game"));
  EXPECT_FALSE(CinematicManager::instance->isRunning);
  EXPECT_FALSE(PlayerController::instance->isInvulnerable);
  EXPECT_FALSE(Active("Cages/Cage 2"));
}

TEST_F(CageTest, GoldLineAgainstTheGoldTime) {
  struct Case {
    float run;
    int gold;
    bool newBest;
    const char* line;
  };
  // The difference is run minus gold, with a plus sign at zero. 83.125 - 90 = -6.875 shows as
  // 06.87, so the text cuts the hundredths; rounding the tie to even, as the stored time does,
  // would give 06.88.
  const std::vector<Case> cases = {
      {83.125f, 90, false, "Gold time: 01:30.00 (-00:06.87)"},
      {83.125f, 90, true, "Gold time: 01:30.00 (-00:06.87) New best time!"},
      {90.0f, 90, false, "Gold time: 01:30.00 (+00:00.00)"},
      {361.5f, 360, false, "Gold time: 06:00.00 (+00:01.50)"},
  };
  // No level is played here, so the texts behind the line have to be set up by hand before it is
  // built.
  LanguageManager::Init();
  for (const Case& c : cases) EXPECT_EQ(BearCage::GoldTimeLine(c.run, c.gold, c.newBest), c.line) << c.run;
}

TEST_F(CageTest, OnlyAFasterRunIsANewBest) {
  PlayLevel();
  // `stored` and `kept` are hundredths of a second as in the save, `run` is in seconds as on the
  // timer.
  struct Case {
    std::int32_t stored;
    float run;
    std::int32_t kept;
    bool newBest;
  };
  // A freed bear freed again: still free, only its time may improve.
  const std::vector<Case> cases = {{0, 83.125f, 8312, true}, {8312, 83.125f, 8312, false},
                                   {8312, 83.13f, 8312, false}, {8312, 80.0f, 8000, true}};
  // SetupCageUI is called directly, so no key is needed and the same cage can be used for each
  // row. A stored 0 means no time yet, so 8312 is taken. 83.125 s rounds to 8312 again, and a tie
  // is not a new best; 83.13 s is slower; 80 s gives 8000 and replaces it. The slot and the timer
  // must be set before the call, which reads both.
  for (const Case& c : cases) {
    Save().savedBears[0] = true;
    Save().bestTimes[0] = c.stored;
    SetRunTime(c.run);
    Cage(0).SetupCageUI();
    EXPECT_TRUE(Save().savedBears[0]);
    EXPECT_EQ(Save().bestTimes[0], c.kept) << c.stored << " " << c.run;
    EXPECT_EQ(Label("Gold Time").ends_with("New best time!"), c.newBest) << c.stored << " " << c.run;
  }
}

TEST_F(CageTest, FastRestartIsOfferedWhenTheSettingAsks) {
  eng::Prefs::SetInt("speedrunMode", 1);  // the stored setting, applied by the scene's options
  PlayLevel();
  Cage(0).SetupCageUI();
  EXPECT_TRUE(Active("GameManager/Canvas/End Game/Buttons/Fast Restart"));
  Seconds(0.3f);
  // The selection is checked after a short wait rather than right after the panel opens. Resume
  // holds it even when Fast Restart is on offer.
  EXPECT_EQ(GameManager::GetNavManager()->selectedObject.get(), Path("GameManager/Canvas/End Game/Buttons/Resume"));
}

TEST_F(CageTest, RefusedWithoutItsKeyOrDuringACinematic) {
  PlayLevel();
  Keys().AddKey(3);  // another cage's key
  Hit(1);
  EXPECT_FALSE(Save().savedBears[1]);

  // With its own key now in hand, the running cinematic is the one thing left to refuse the hit.
  Keys().AddKey(1);
  CinematicManager::instance->StartCinematic(Cinematic{});
  ASSERT_TRUE(CinematicManager::instance->isRunning);
  Hit(1);
  EXPECT_FALSE(Save().savedBears[1]);
  EXPECT_FALSE(Active("GameManager/Canvas/End Game"));

  // Ending the cinematic leaves the collider's tag as the next single obstacle.
  CinematicManager::instance->EndCinematic();
  // Something other than an attack does nothing either.
  attack->setTag("Untagged");
  Hit(1);
  EXPECT_FALSE(Save().savedBears[1]);
  attack->setTag("PlayerAttack");
  // The refused hits must not have used up the key or the cage: the same cage opens as soon as all
  // conditions hold.
  Hit(1);
  EXPECT_TRUE(Save().savedBears[1]);
  // Opening takes the cage's own key and leaves the others.
  EXPECT_TRUE(Keys().HasKey(3));
}

TEST_F(CageTest, CoinCageOpensAtTheScenesCoinsLessTwentyFive) {
  PlayLevel();
  CoinsManager& cm = *CoinsManager::Instance();
  // The scene's coins are the coin manager's children.
  for (int i = 0; i < 40; ++i) rt->CreateObject("Coin " + std::to_string(i), &cm.object());
  // 40 coins less 25 puts the threshold at 15, so 14 must be refused and 15 accepted. The count is
  // written directly, which spares collecting coins one by one.
  ASSERT_EQ(cm.GetMaxCoinsCount(), 40);
  cm._currentCoinCount = 14;
  EXPECT_FALSE(Cage(7).AreOpenConditionsMet());
  Hit(7);
  EXPECT_FALSE(Save().savedBears[7]);
  cm._currentCoinCount = 15;
  EXPECT_TRUE(Cage(7).AreOpenConditionsMet());
  Hit(7);
  EXPECT_TRUE(Save().savedBears[7]);
}

TEST_F(CageTest, EachOpeningCommitsOnce) {
  PlayLevel(kGate);
  // Cages 0 to 2 hold bears 0 to 2, so one number serves as key and cage. The third opening brings
  // the count to the gate's condition, and even then there must be a single commit.
  for (int i = 0; i < 3; ++i) {
    Keys().AddKey(i);
    const int before = games.commits;
    Hit(i);
    EXPECT_EQ(games.commits - before, 1) << i;
    // The opening leaves a cinematic running, and a cage refuses hits during one, so the level has
    // to be resumed before the next round.
    GameManager::instance->ResumeLevel();
    Seconds(0.05f);
  }
  // The gate display followed the freed bears.
  EXPECT_EQ(Path("Bear Gate/Display/Current Count")->GetComponent<eng::Text>()->text, "3");
  EXPECT_EQ(Path("Bear Gate/Display/Target Count")->GetComponent<eng::Text>()->text, "/3");
  // Reaching the count removes the tip, though nobody has entered the gate's trigger; the display
  // stays until the gate opens.
  EXPECT_EQ(Path("Bear Gate/Tip"), nullptr);
}

TEST_F(CageTest, AFreedBearIsSavedWhileTheGateOpens) {
  // Bears and door flag go into the slot before the level loads, so the gate starts opening by
  // itself.
  Save().savedBears[0] = Save().savedBears[1] = Save().savedBears[2] = true;
  Save().coinDoors[0] = true;
  PlayLevel(kGate);
  // The gate is opening: its labels are gone.
  ASSERT_TRUE(BearGate::Instance()->_isOpening);
  EXPECT_EQ(Path("Bear Gate/Display"), nullptr);
  Keys().AddKey(5);
  // Freeing a bear normally refreshes the gate's count. With the display already gone there is
  // nothing to write to, and the save and its commit must still go through.
  const int before = games.commits;
  Hit(5);
  EXPECT_EQ(games.commits - before, 1);
  EXPECT_TRUE(Save().savedBears[5]);
}

TEST_F(CageTest, GateOpensByFreedBearsAndStaysOpenInTheSave) {
  Save().savedBears[0] = Save().savedBears[1] = true;
  PlayLevel(kGate);
  BearGate& gate = *BearGate::Instance();
  EXPECT_EQ(Path("Bear Gate/Display/Current Count")->GetComponent<eng::Text>()->text, "2");
  EXPECT_FALSE(gate.IsReadyToBeOpened());
  // Any collider whose object carries the "Player" tag will do for the gate, so the real
  // controller is not needed.
  auto* player = rt->CreateObject("Walker");
  player->setTag("Player");
  auto* body = player->AddComponent<eng::SphereCollider>();

  gate.OnTriggerEnter(*body);  // two of three: closed
  EXPECT_FALSE(gate._isOpening);
  EXPECT_FALSE(Save().coinDoors[0]);

  // Bear 4 instead of 2: what matters is how many bears are free, not which ones.
  Save().savedBears[4] = true;
  EXPECT_TRUE(gate.IsReadyToBeOpened());
  EXPECT_EQ(gate.GetDoorPos(), eng::Vec3(0, 2, 30));
  // The gate's opening is a commit of its own, separate from those of the cages.
  const int before = games.commits;
  gate.OnTriggerEnter(*body);
  EXPECT_TRUE(gate._isOpening);
  EXPECT_TRUE(Save().coinDoors[0]);
  EXPECT_EQ(games.commits - before, 1);
  Seconds(1.5f);
  ASSERT_NE(Path("Bear Gate/Gate"), nullptr);
  // The gate sinks: halfway through it is more than 2.5 below its start, and after 3.2 s in all
  // both the gate object and the BearGate instance are gone.
  EXPECT_LT(Path("Bear Gate/Gate")->transform().localPosition().y, -2.5f);
  Seconds(1.7f);
  EXPECT_EQ(Path("Bear Gate/Gate"), nullptr);
  EXPECT_EQ(BearGate::Instance(), nullptr);
}

TEST_F(CageTest, GateOpenInTheSaveOpensByItselfWithoutWriting) {
  // No bear is freed in this slot, so the saved flag alone must open the gate.
  Save().coinDoors[0] = true;
  PlayLevel(kGate);
  const int before = games.commits;
  EXPECT_TRUE(BearGate::Instance()->_isOpening);
  // The blocker is gone at once, while the gate itself still takes about three seconds to
  // disappear.
  EXPECT_EQ(Path("Bear Gate/Blocker"), nullptr);
  Seconds(3.5f);
  EXPECT_EQ(Path("Bear Gate/Gate"), nullptr);
  EXPECT_EQ(games.commits, before);
}

TEST_F(CageTest, KeyArrowPointsAtTheCarriedKeysCageOrTheReadyGate) {
  PlayLevel();
  KeyHelper& helper = *Path("Key Helper")->GetComponent<KeyHelper>();
  PlayerController::instance->SetPosition(eng::Vec3(0, 0, 0));
  Seconds(0.05f);
  EXPECT_EQ(helper.transform().position(), KeyHelper::kParked);

  helper.SetCage(3);
  EXPECT_TRUE(helper.hasKey);
  // Cage 3 stands at (12, 0, 10); the arrow aims 2.8 above it.
  EXPECT_EQ(helper.cagePos, eng::Vec3(12, 2.8f, 10));
  Seconds(0.05f);
  const eng::Vec3 at = helper.transform().position();
  EXPECT_NEAR(glm::distance(at, PlayerController::instance->transform().position() + helper.offset), 0, 1e-4);
  const eng::Vec3 aim = glm::normalize(helper.cagePos - at);
  // Both vectors have unit length, so a dot product of 1 means the arrow points exactly at the
  // cage.
  EXPECT_NEAR(glm::dot(helper.transform().forward(), aim), 1, 1e-4);

  // A key with no cage among the first eight (the ninth child holds bear 20) points nowhere,
  // whatever the key before it.
  helper.SetCage(20);
  EXPECT_FALSE(helper.hasKey);
  EXPECT_EQ(helper.cagePos, eng::Vec3(0.0f));
  Seconds(0.05f);
  EXPECT_EQ(helper.transform().position(), KeyHelper::kParked);

  helper.SetCage(3);
  // The key is still held here, so switching the help off is enough to park the arrow.
  helper.ToggleHelp(false);
  Seconds(0.05f);
  EXPECT_EQ(helper.transform().position(), KeyHelper::kParked);
  // Help is switched on again before the cage is removed, so that the second parking is due to the
  // missing key and not to the switch.
  helper.ToggleHelp(true);
  helper.RemoveCage();
  Seconds(0.05f);
  EXPECT_EQ(helper.transform().position(), KeyHelper::kParked);
}

TEST_F(CageTest, KeyArrowCopesWithFewCages) {
  Scene("level_1", R"({"name": "Cages", "children": [{"name": "Cage", "position": [1, 0, 1],
      "components": [{"type": "BearCage", "bearID": 4}]}]},
      {"name": "Key Helper", "components": [{"type": "KeyHelper"}]})");
  Play("level_1");
  KeyHelper& helper = *Path("Key Helper")->GetComponent<KeyHelper>();
  // The search covers up to eight children, and here there is one. Bear 4 is found at child 0,
  // which shows that the match is by bear id; bear 5 must end the search without a hit.
  helper.SetCage(4);
  EXPECT_EQ(helper.cagePos, eng::Vec3(1, 2.8f, 1));
  helper.SetCage(5);
  EXPECT_FALSE(helper.hasKey);
}

TEST_F(CageTest, CoinArrowFindsTheScenesCoinsNotTheCounterOfTheSameName) {
  // The game manager (with its "Coins" counter) comes first in the scene, the holder after it.
  Scene("level_1", R"({"name": "Coins", "children": [{"name": "Coin", "position": [3, 1, 0]}]},
      {"name": "Coin Helper", "components": [{"type": "CoinHelper"}]})");
  CoinHelper::boosterActive = true;
  Play("level_1");
  // The flag is static and would carry over into later tests. It can go off right after Play,
  // because the arrow has found its holder by then.
  CoinHelper::boosterActive = false;
  const CoinHelper& arrow = *Path("Coin Helper")->GetComponent<CoinHelper>();
  ASSERT_NE(arrow.coinsHolder.get(), nullptr);
  EXPECT_EQ(arrow.coinsHolder.get(), Path("Coins"));
}
