// Hearts, coins and keys: the starting hearts, the hearts display, the found-coin record, the
// combo pitch, banking across the application's background trips, the coin spin and the keys.
#include "engine/anim/animator.h"
#include "engine/core/input_script.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/coins_manager.h"
#include "game/core/keys_manager.h"
#include "game/level/vureze_anim_controller.h"
#include "tests/game/core/game_scene.h"

#include <cmath>
#include <string>

using twk::test::GameSceneTest;

// Sets up a save slot, plays a small scene over it and checks the heart, coin and key managers
// against both the slot and the texts on screen. CoinScene() writes a scene file with a chosen
// number of coins, and PlayWith() starts the runtime, fills the slot and only then loads the
// scene, so the managers start from the prepared values. A custom scene therefore has to be
// written before PlayWith(). Tests that play several times call ResetProcessState() in between,
// because dead, double-life and similar flags are static.
class CountersTest : public GameSceneTest {
 protected:
  // A gameplay scene whose coin manager holds `coins` coins (each a small cube) and a ghost
  // material.
  void CoinScene(const std::string& name, int coins, bool isLevel = true) {
    std::string children;
    for (int i = 0; i < coins; ++i) {
      if (i) children += ",";
      // The number in the name is also the coin's index in the manager and its place in the
      // found-coin record, so "Coin 3" is OnCoinCollected(3) and the fourth character.
      children += R"({"name": "Coin )" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
                  R"(, 1, 0], "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
    }
    std::string objects =
        R"({"template": "GameManager"},
           {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "CameraController"}, {"type": "CameraManager"}],
            "children": [{"name": "Pause Particles", "active": false}]},
           {"name": "Cinematic Manager", "components": [{"type": "CinematicManager"}]},
           {"name": "Player", "components": [{"type": "PlayerController"}]},
           {"name": "Managers", "components": [{"type": "HealthManager"}, {"type": "TimerManager"}]},
           {"name": "Coins", "components": [{"type": "CoinsManager", "isLevel": )" +
        std::string(isLevel ? "true" : "false") +
        R"(, "ghostCoinMaterial": {"color": "#ffffff40"}}], "children": [)" + children + "]}";
    assets.Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
  }

  // Starts the runtime, lets `prepare` set up the slot, then plays the scene.
  template <class F>
  void PlayWith(const std::string& name, F prepare) {
    // Writes the standard scene only if no file of that name exists; otherwise it would overwrite
    // one from CoinScene().
    if (!std::filesystem::exists(assets.path() / "scenes" / (name + ".json"))) Scene(name);
    Start(true);
    // Runs between start and load: the slot must exist to be edited, and the scene must not have
    // read it yet.
    prepare(SaveManager::GetCurrentSave());
    rt->LoadSceneNow(name);
    Seconds(1.6f);
  }

  eng::Text* Label(const std::string& path) const {
    eng::Object* o = Path(path);
    // Null when either the object or its text is absent.
    return o ? o->GetComponent<eng::Text>() : nullptr;
  }
};

TEST_F(CountersTest, TheRunStartsWithThreeHeartsTwoInTheTutorialAndSixWithDoubleLife) {
  struct Case {
    bool tutorial, doubleLife;
    int hearts;
  };
  for (const Case c : {Case{false, false, 3}, Case{true, false, 2}, Case{false, true, 6}, Case{true, true, 6}}) {
    SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " doubleLife " << c.doubleLife);
    ResetProcessState();
    // Set after the reset and before the scene plays, since the manager takes its starting hearts
    // from this static flag.
    HealthManager::doubleLife = c.doubleLife;
    PlayWith("level_1", [&](SaveGame& s) { s.tutorial = c.tutorial; });
    HealthManager& hearts = *HealthManager::instance;
    EXPECT_EQ(hearts.GetHealth(), c.hearts);
    // The tutorial lowers the starting hearts but not the maximum, so its bar starts at 2 / 3.
    // Double life wins over the tutorial and gives 6 of 6.
    EXPECT_EQ(hearts.GetMaxHealth(), c.doubleLife ? 6 : 3);
    EXPECT_EQ(hearts.IsFullHealth(), c.hearts == hearts.GetMaxHealth());
    ASSERT_NE(Label("GameManager/Canvas/Player UI/Health/Number"), nullptr);
    EXPECT_EQ(Label("GameManager/Canvas/Player UI/Health/Number")->GetText(), std::to_string(c.hearts));
    const eng::UIImage* bar = Path("GameManager/Canvas/Player UI/Health")->GetComponent<eng::UIImage>();
    EXPECT_FLOAT_EQ(bar->fillAmount, static_cast<float>(c.hearts) / static_cast<float>(hearts.GetMaxHealth()));
  }
}

TEST_F(CountersTest, TheHeartsBarEasesTowardItsTargetAndSettlesOnIt) {
  PlayWith("level_1", [](SaveGame& s) { s.tutorial = false; });
  HealthManager& hearts = *HealthManager::instance;
  const eng::UIImage* bar = Path("GameManager/Canvas/Player UI/Health")->GetComponent<eng::UIImage>();
  hearts.DecreaseHealth();
  EXPECT_EQ(hearts.GetHealth(), 2);
  EXPECT_EQ(Label("GameManager/Canvas/Player UI/Health/Number")->GetText(), "2");
  // One step of a tenth of the way (60 fps: 6 / 60) at once, then on each frame.
  EXPECT_NEAR(bar->fillAmount, 1.0f - (1.0f / 3.0f) * 0.1f, 1e-4f);
  Frames(3, kDt);
  // With the target at 2 / 3, three more steps of a tenth of what is left bring the fill to about
  // 0.885, between the bounds of 0.677 and 0.933.
  EXPECT_GT(bar->fillAmount, 2.0f / 3.0f + 0.01f);
  EXPECT_LT(bar->fillAmount, 1.0f - (1.0f / 3.0f) * 0.2f);
  Seconds(2);
  // Compared without tolerance: steps by a fraction only come closer and closer, so the ease has
  // to set the target itself at the end.
  EXPECT_EQ(bar->fillAmount, 2.0f / 3.0f);

  // A change while it eases restarts the ease toward the new target; more than the maximum is cut.
  hearts.SetHealth(9);
  Seconds(2);
  EXPECT_EQ(hearts.GetHealth(), 3);
  EXPECT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(CountersTest, LosingTheLastHeartKillsOnceAndTheReviveRefills) {
  PlayWith("level_1", [](SaveGame& s) { s.tutorial = false; });
  HealthManager& hearts = *HealthManager::instance;
  for (int i = 0; i < 3; ++i) hearts.DecreaseHealth();
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_EQ(hearts.GetHealth(), 0);
  EXPECT_TRUE(Active("GameManager/Canvas/Game Over"));
  hearts.Revive();
  EXPECT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_EQ(hearts.GetHealth(), 3);
}

TEST_F(CountersTest, AShortFoundCoinRecordIsPaddedAndFoundCoinsAreDrawnAsGhosts) {
  CoinScene("level_2", 5);
  // Index 1 is level_2: the slot counts levels from 0, the scene names from 1. Only two of the
  // five coins have a character here.
  PlayWith("level_2", [](SaveGame& s) { s.levelCoins[1] = "01"; });
  CoinsManager& coins = *CoinsManager::Instance();
  EXPECT_EQ(coins.GetMaxCoinsCount(), 5);
  // A coin found on an earlier visit still counts as remaining in this run.
  EXPECT_EQ(coins.GetRemainingCoins(), 5);
  EXPECT_EQ(coins._saveString, "01000");
  const auto material = [&](int i) {
    return Path("Coins/Coin " + std::to_string(i))->GetComponent<eng::MeshRenderer>()->sharedMaterial();
  };
  EXPECT_EQ(material(1), coins.ghostCoinMaterial);
  EXPECT_NE(material(0), coins.ghostCoinMaterial);
  EXPECT_NE(material(2), coins.ghostCoinMaterial);

  // A ghost coin counts again but leaves the record alone; a new one is recorded in the slot only.
  coins.OnCoinCollected(1);
  // Coin 1 is already marked and changes nothing; coin 3 turns "01000" into "01010". The run's
  // count goes up for both.
  coins.OnCoinCollected(3);
  EXPECT_EQ(coins.GetCurrentCoinCount(), 2);
  EXPECT_EQ(coins.GetRemainingCoins(), 3);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[1], "01010");
  EXPECT_EQ(CoinsManager::GetCollectedCoinsInLevel(1), 2);
  EXPECT_EQ(CoinsManager::GetCollectedCoinsInLevel(7), 0);
  EXPECT_EQ(Label("GameManager/Canvas/Player UI/Coins")->GetText(), "x2");
  // Recording a coin changes the slot in memory but does not write the save file.
  EXPECT_FALSE(std::filesystem::exists(SaveManager::FilePath()));
}

TEST_F(CountersTest, TheFoundCoinRecordOfALevelOf150CoinsGrowsFromOneCharacter) {
  CoinScene("level_1", 150);
  PlayWith("level_1", [](SaveGame& s) { s.levelCoins[0] = "0"; });
  // The length follows the number of coins in the scene, not that of the saved text.
  EXPECT_EQ(CoinsManager::Instance()->_saveString, std::string(150, '0'));
}

TEST_F(CountersTest, TheHiveAndScenesWithoutALevelNumberUseTheirOwnRecordOrNone) {
  CoinScene("hive", 3);
  PlayWith("hive", [](SaveGame& s) { s.hiveCoins = "1"; });
  // The one-character record is padded to "100" for three coins, and coin 2 makes it "101".
  CoinsManager::Instance()->OnCoinCollected(2);
  EXPECT_EQ(SaveManager::GetCurrentSave().hiveCoins, "101");
  EXPECT_EQ(CoinsManager::GetCollectedCoinsInHive(), 2);

  // "credits" has no level number: no slot entry is read or written (the record stays local).
  ResetProcessState();
  CoinScene("credits", 2);
  // The first entry is "11" so that a wrong fallback to level index 0 would show: the local record
  // would then start from it and could not end as "10".
  PlayWith("credits", [](SaveGame& s) { s.levelCoins = {"11", "0", "0", "0"}; });
  CoinsManager::Instance()->OnCoinCollected(0);
  EXPECT_EQ(CoinsManager::Instance()->_saveString, "10");
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins, (std::vector<std::string>{"11", "0", "0", "0"}));
}

TEST_F(CountersTest, QuickCoinsRaiseTheComboPitchUpTo110AndAPauseResetsIt) {
  CoinScene("level_1", 12);
  PlayWith("level_1", [](SaveGame&) {});
  CoinsManager& coins = *CoinsManager::Instance();
  Seconds(2.5f);
  std::vector<float> pitches;
  for (int i = 0; i < 10; ++i) {
    coins.OnCoinCollected(i);
    pitches.push_back(coins.GetCoinSFXPitch());
    // 1.9 s stays just inside the time a combo lasts; the extra 0.2 s after the loop makes 2.1 s
    // and breaks it.
    Seconds(1.9f);
  }
  // Each coin adds 2.5, so the ninth reaches 90 + 8 x 2.5 = 110 and the tenth stays there. These
  // values are exact in a float, so plain equality holds.
  EXPECT_EQ(pitches, (std::vector<float>{90, 92.5f, 95, 97.5f, 100, 102.5f, 105, 107.5f, 110, 110}));
  Seconds(0.2f);  // 2.1 s since the last
  coins.OnCoinCollected(10);
  EXPECT_EQ(coins.GetCoinSFXPitch(), 90.0f);
}

TEST_F(CountersTest, TheChangedDigitsOfTheCounterBounceAndSettle) {
  CoinScene("level_1", 12);
  PlayWith("level_1", [](SaveGame&) {});
  CoinsManager& coins = *CoinsManager::Instance();
  // A flat curve at 1 keeps the lift the same for the whole bounce, so it can be measured on any
  // frame of it.
  coins.coinNumberCurve = eng::Curve::Linear(0, 1, 1, 1);
  for (int i = 0; i < 9; ++i) coins.OnCoinCollected(i);
  // Lets the bounces of the first nine coins end, so that "x9" is at rest before it changes.
  Seconds(1);
  eng::Text& label = *Label("GameManager/Canvas/Player UI/Coins");
  // The height of a character's first vertex stands for the whole character.
  const auto y = [](const eng::TextInfo& t, int c) { return t.vertices[t.characterInfo[c].vertexIndex].y; };
  // "x9" becomes "x10": both digits change; then "x11": only the last one.
  coins.OnCoinCollected(9);
  Frames(1, kDt);
  // The lifted mesh is copied before ForceMeshUpdate() rebuilds it flat; the difference between
  // the two copies is the lift alone.
  const eng::TextInfo raised10 = label.textInfo();
  label.ForceMeshUpdate();
  const eng::TextInfo flat10 = label.textInfo();
  EXPECT_NEAR(y(raised10, 1) - y(flat10, 1), 30.0f, 1e-3f);
  EXPECT_NEAR(y(raised10, 2) - y(flat10, 2), 30.0f, 1e-3f);
  Seconds(1);
  coins.OnCoinCollected(10);
  Frames(1, kDt);
  const eng::TextInfo raised = label.textInfo();
  label.ForceMeshUpdate();
  const eng::TextInfo flat = label.textInfo();
  EXPECT_EQ(y(raised, 0), y(flat, 0));  // "x"
  EXPECT_EQ(y(raised, 1), y(flat, 1));  // "1" unchanged
  EXPECT_NEAR(y(raised, 2) - y(flat, 2), 30.0f, 1e-3f);
  Seconds(1);
  // Read without a forced rebuild, so it shows that the bounce itself puts the digit back exactly.
  EXPECT_EQ(y(label.textInfo(), 2), y(flat, 2));
}

TEST_F(CountersTest, BankingSurvivesATripToTheBackgroundWithoutCountingTwice) {
  CoinScene("level_1", 20);
  assets.Write("scenes/hub.json", R"({"objects": []})");
  PlayWith("level_1", [](SaveGame& s) { s.coins = 100; });
  CoinsManager::Instance()->_currentCoinCount = 12;
  // Stamped for the next frame, so it must be added just before the frames that are to play it.
  rt->inputScript().Add(eng::InputEvent{eng::Time::frameCount() + 1, eng::InputEvent::Kind::App, "background"});
  Frames(3, kDt);
  // Going to the background banks the 12 coins at once, 100 + 12, and writes the save file.
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 112);
  ASSERT_TRUE(std::filesystem::exists(SaveManager::FilePath()));
  rt->inputScript().Add(eng::InputEvent{eng::Time::frameCount() + 1, eng::InputEvent::Kind::App, "foreground"});
  Frames(3, kDt);
  // Coming back takes them out of the bank again, so the later SaveCoins() ends at 112 and not at
  // 124.
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 100);
  CoinsManager::Instance()->SaveCoins();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 112);
}

TEST_F(CountersTest, SpendingIsRefusedBeyondTheTotal) {
  PlayWith("level_1", [](SaveGame& s) { s.coins = 30; });
  EXPECT_TRUE(CoinsManager::CanBuy(30));
  EXPECT_FALSE(CoinsManager::CanBuy(31));
  // A sum above the total is refused as a whole: nothing is taken and the total cannot go below
  // zero.
  CoinsManager::SubTotalCoinCount(31);
  EXPECT_EQ(CoinsManager::GetTotalCoinCount(), 30);
  CoinsManager::SubTotalCoinCount(30);
  EXPECT_EQ(CoinsManager::GetTotalCoinCount(), 0);
}

TEST_F(CountersTest, TheHubShowsTheBankedTotalAndDropsItsCoinsAfterTheTutorial) {
  for (bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial);
    ResetProcessState();
    CoinScene("hub", 4, false);
    PlayWith("hub", [&](SaveGame& s) {
      s.coins = 40;
      s.tutorial = tutorial;
    });
    CoinsManager& coins = *CoinsManager::Instance();
    EXPECT_EQ(coins.GetMaxCoinsCount(), tutorial ? 4 : 0);
    EXPECT_EQ(coins.GetRemainingCoins(), tutorial ? 4 : 0);
    // With the tutorial done the hub has no coins left, so index 0 then points at none; the call
    // must still count one.
    coins.OnCoinCollected(0);
    // Outside a level the counter shows the bank plus the coins just taken, 40 + 1.
    EXPECT_EQ(coins.GetDisplayedCount(), 41);
    EXPECT_EQ(Label("GameManager/Canvas/Player UI/Coins")->GetText(), "x41");
  }
}

TEST_F(CountersTest, CoinsSpinAt160DegreesASecondAtAnyFrameRate) {
  CoinScene("level_1", 2);
  PlayWith("level_1", [](SaveGame&) {});
  CoinsManager& coins = *CoinsManager::Instance();
  const auto yaw = [&] { return Path("Coins/Coin 0")->transform().eulerAngles().y; };
  // 500 frames a second: a step rounded to whole degrees would be 0 and the coins would stand.
  const float before = coins._angleOffset;
  Frames(250, 1.0f / 500.0f);
  // 250 frames at 500 a second are half a second, so 80 degrees, made of steps of 0.32 each.
  EXPECT_NEAR(coins._angleOffset - before, 80.0f, 0.5f);
  // Each coin adds its own start angle to the shared offset, and the sum is folded below 360 to
  // match the transform's angle.
  const float expected = std::fmod(coins._angleOffset + static_cast<float>(coins._startAngles[0]), 360.0f);
  EXPECT_NEAR(yaw(), expected, 0.01f);
}

TEST_F(CountersTest, KeysMayRepeatAndEachChangeReachesTheCompanion) {
  // The controller file has to exist before the scene that names it is played.
  assets.Write("anim/vureze.json", R"({"parameters": [{"name": "keyCount", "type": "int"},
      {"name": "onKeyCollected", "type": "trigger"}], "default": "idle", "states": [{"name": "idle"}]})");
  Scene("level_1", R"({"name": "Vureze", "components": [{"type": "Animator", "controller": "vureze"}, {"type": "VurezeAnimController"}]},
                      {"name": "Keys", "components": [{"type": "KeysManager", "vurezeController": "Vureze"}]})");
  PlayWith("level_1", [](SaveGame&) {});
  KeysManager& keys = *Path("Keys")->GetComponent<KeysManager>();
  eng::Animator& companion = *Path("Vureze")->GetComponent<eng::Animator>();
  keys.AddKey(4);
  // Keys are counted per pickup and not per number, so the same number twice makes two.
  keys.AddKey(4);
  EXPECT_EQ(keys.GetKeyCount(), 2);
  EXPECT_EQ(companion.GetInteger("keyCount"), 2);
  // No frame has run since the pickup, so the trigger has not been used up yet and can still be
  // read.
  EXPECT_TRUE(companion.GetBool("onKeyCollected"));
  keys.RemoveKey(4);
  // Removing takes one copy away, so the second key 4 is still held.
  EXPECT_TRUE(keys.HasKey(4));
  EXPECT_EQ(companion.GetInteger("keyCount"), 1);
  // Removing a number that is not held must leave the count alone.
  keys.RemoveKey(9);
  EXPECT_EQ(keys.GetKeyCount(), 1);
  keys.RemoveKey(4);
  EXPECT_FALSE(keys.HasKey(4));
  EXPECT_EQ(companion.GetInteger("keyCount"), 0);
}
