// Rewarded adverts over the desktop's local advert card: the revive path (free once a visit, then
// only after an advert watched to the end), skipped and failed showings, the time scale while
// the card is up, the rewards granted at once, the 100-coin offer's cool-down and the speedrun
// slot where everything is inert.
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/ads_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/health_manager.h"
#include "game/core/language_manager.h"
#include "game/core/local_ad_provider.h"
#include "game/core/save_manager.h"
#include "game/level/coin_helper.h"
#include "game/ui/ad_button.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>

#include <string>

using twk::test::GameSceneTest;
using twk::test::LogCapture;

namespace {

// An offer button as the scenes author it: the button, the AdButton and a translated label.
std::string Offer(const char* name, const char* flags, const char* key) {
  // The flags are spliced in right after the AdButton type, so they must be empty or begin with a
  // comma, as in `, "isCoinReward": true`. Name and key are inserted unescaped and must hold no
  // quotes. The label is the first child, which is where the tests look for it.
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button"}, {"type": "AdButton")" + flags + R"(}], "children": [{"name": "Text", "components": [
      {"type": "RectTransform"}, {"type": "Text"}, {"type": "TranslateUI", "key": ")" + key + R"("}]}]})";
}

}  // namespace

// Plays a level with the local advert card and drives offers through GameManager or straight
// through AdsManager. The revive goes through the game's own two steps, confirm and launch, while
// the other rewards are asked for directly by name. Reward flags such as coinsDoubled and
// firstReviveUsed are static, and so are read without an instance. Tests that need an advert for
// the revive first spend the free one with UseTheFreeRevive().
class AdvertsTest : public GameSceneTest {
 protected:
  GameManager& PlayLevel(const std::string& extra = "") {
    // The extra text is handed over with the scene before it is played, so added offers are there
    // from the first frame.
    Scene("level_1", extra);
    return Play("level_1");
  }
  AdsManager& Ads() { return *AdsManager::instance; }
  LocalAdProvider& Card() { return *Ads().GetComponent<LocalAdProvider>(); }
  // A card object that does not exist counts as not up.
  bool CardUp() { return Card().card && Card().card->activeSelf(); }
  // Dies and confirms the revive on the advert screen.
  void DieAndConfirmRevive(GameManager& gm) {
    HealthManager::instance->Death();
    Frames(2, kDt);
    // Confirming names the reward; the launch takes no argument, so it has to come second.
    gm.ConfirmRewardedAd(ad_rewards::kRevive);
    gm.LaunchRewardedAd();
  }
  void UseTheFreeRevive(GameManager& gm) {
    DieAndConfirmRevive(gm);
    // A fatal assertion in a helper leaves only the helper, and the calling test carries on.
    ASSERT_FALSE(HealthManager::IsPlayerDead());
    // Closes the revive screen so that the next death starts from normal play.
    gm.EndReviveScreen();
  }
};

TEST_F(AdvertsTest, TheFirstReviveIsFreeAndTheSecondWaitsForAnAdvertWatchedToTheEnd) {
  GameManager& gm = PlayLevel();
  ASSERT_TRUE(AdsManager::IsRewardedReady()) << "the local advert loads within the fade-in";

  DieAndConfirmRevive(gm);
  EXPECT_FALSE(HealthManager::IsPlayerDead()) << "the first revive of a visit needs no advert";
  EXPECT_FALSE(CardUp());
  EXPECT_TRUE(AdsManager::IsRewardedReady()) << "the advert was not used";
  gm.EndReviveScreen();

  DieAndConfirmRevive(gm);
  EXPECT_TRUE(CardUp());
  EXPECT_TRUE(AdsManager::IsAdRunning());
  // Game time stands still while the card is up, yet the card still runs out below, so its
  // countdown cannot depend on scaled time.
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_FALSE(AdsManager::IsRewardedReady()) << "a showing uses the advert up";
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  // Leaving or restarting is refused while the advert is up.
  gm.GoToHub();
  EXPECT_FALSE(LevelLoader::isLoading);
  // Stops one second short of the end; the 1.5 s that follow carry the showing half a second past
  // it.
  Seconds(Card().showSeconds - 1);
  EXPECT_TRUE(HealthManager::IsPlayerDead()) << "nothing before the end";

  Seconds(1.5f);
  EXPECT_FALSE(CardUp());
  EXPECT_FALSE(AdsManager::IsAdRunning());
  EXPECT_FALSE(HealthManager::IsPlayerDead()) << "revived after the advert";
  EXPECT_TRUE(gm.reviveScreen);
  gm.EndReviveScreen();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // The next load needs its own delay, with a tenth of a second to spare.
  Seconds(Card().loadDelay + 0.1f);
  EXPECT_TRUE(AdsManager::IsRewardedReady()) << "a new advert loads after the showing";
}

TEST_F(AdvertsTest, ASkippedAdvertGrantsNothingRestoresTimeAndLoadsAgain) {
  GameManager& gm = PlayLevel();
  UseTheFreeRevive(gm);
  DieAndConfirmRevive(gm);
  ASSERT_TRUE(CardUp());
  Seconds(1);
  // Closed one second into the showing, before its end, which counts as a skip.
  Card().Close();
  EXPECT_FALSE(CardUp());
  EXPECT_TRUE(HealthManager::IsPlayerDead());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // A skipped showing uses the advert up just as a finished one does.
  EXPECT_FALSE(AdsManager::IsRewardedReady());
  Seconds(Card().loadDelay + 0.1f);
  EXPECT_TRUE(AdsManager::IsRewardedReady()) << "reloaded after a skip too";
  EXPECT_TRUE(HealthManager::IsPlayerDead()) << "still nothing granted";
}

TEST_F(AdvertsTest, FailuresAreLoggedTimeRunsAgainAndTheOfferWaitsForTheNextLoad) {
  GameManager& gm = PlayLevel();
  UseTheFreeRevive(gm);
  LogCapture log;
  // Set after the free revive, so the failure meets the first request that really needs an advert.
  Card().failShow = true;
  DieAndConfirmRevive(gm);
  EXPECT_TRUE(log.Contains("Error showing Ad Unit Android_Rewarded"));
  EXPECT_FALSE(CardUp());
  EXPECT_FALSE(AdsManager::IsAdRunning());
  // A showing that fails must leave the clock running, or the game would stay frozen with no card
  // to close.
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(HealthManager::IsPlayerDead());

  // A load that fails leaves every offer unpressable.
  Card().failShow = false;
  // Has to be set before the wait, since the reload that follows the failed showing falls within
  // it.
  Card().failLoad = true;
  Seconds(Card().loadDelay + 0.1f);
  EXPECT_TRUE(log.Contains("Error loading Ad Unit: Android_Rewarded"));
  EXPECT_FALSE(AdsManager::IsRewardedReady());
  // Both revive steps are gone through again: without a loaded advert they must neither raise the
  // card nor revive.
  gm.ConfirmRewardedAd(ad_rewards::kRevive);
  gm.LaunchRewardedAd();
  EXPECT_FALSE(CardUp());
  EXPECT_TRUE(HealthManager::IsPlayerDead());
}

TEST_F(AdvertsTest, ANewVisitMakesTheReviveFreeAgain) {
  GameManager& gm = PlayLevel();
  UseTheFreeRevive(gm);
  EXPECT_TRUE(AdsManager::firstReviveUsed);
  // Loads the same level again without resetting the process state, so the static flag is cleared
  // by the new visit itself.
  rt->LoadSceneNow("level_1");
  Seconds(1.6f);
  EXPECT_FALSE(AdsManager::firstReviveUsed);
  EXPECT_EQ(rt->FindObjectsOfType<AdsManager>(true).size(), 1u) << "the advert object outlives the scene";
  // The manager is read afresh, because gm was taken before the reload.
  DieAndConfirmRevive(*GameManager::instance);
  EXPECT_FALSE(HealthManager::IsPlayerDead());
  EXPECT_FALSE(CardUp());
}

TEST_F(AdvertsTest, DoubleCoinsDoublesTheBankOnceAndLeavesOnlyTheWayToTheHub) {
  PlayLevel();
  CoinsManager* coins = CoinsManager::Instance();
  // 12 coins are in hand and 100 in the slot, so doubled and plain banking give different totals.
  coins->_currentCoinCount = 12;
  SaveManager::GetCurrentSave().coins = 100;
  Path("GameManager/Canvas/End Game")->SetActive(true);  // the offer is on the result panel
  eng::Object* label = Path("GameManager/Canvas/End Game/Collected Coins");
  label->GetComponent<eng::Text>()->SetText("12 coins");
  Ads().ShowRewardedAd(ad_rewards::kDoubleCoins);
  EXPECT_FALSE(CardUp()) << "granted without an advert";
  EXPECT_TRUE(AdsManager::coinsDoubled);
  EXPECT_EQ(label->GetComponent<eng::Text>()->GetText(), "12 coins (x2 = 24 coins)");
  for (const char* b : {"2x Coins", "Resume", "Fast Restart"})
    EXPECT_FALSE(Path(std::string("GameManager/Canvas/End Game/Buttons/") + b)->activeSelf()) << b;
  EXPECT_TRUE(Path("GameManager/Canvas/End Game/Buttons/Hub")->activeSelf());
  // The first banking adds 12 x 2 = 24 and uses the doubling up; the second adds a plain 12,
  // giving 136.
  coins->SaveCoins();
  coins->_currentCoinCount = 12;
  coins->SaveCoins();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 100 + 24 + 12) << "doubled exactly once";
}

TEST_F(AdvertsTest, HundredCoinsAddsAndCommitsThenItsButtonCountsDownTwoMinutesOfGameTime) {
  PlayLevel(Offer("Coins Offer", R"(, "isCoinReward": true)", "ui_100coins"));
  eng::Object* offer = Path("Coins Offer");
  auto* button = offer->GetComponent<eng::Button>();
  auto* label = offer->child(0)->GetComponent<eng::Text>();
  const std::string name = LanguageManager::GetText("ui_100coins");
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_EQ(label->GetText(), name);

  SaveManager::GetCurrentSave().coins = 5;
  Ads().ShowRewardedAd(ad_rewards::kHundredCoins);
  ASSERT_TRUE(CardUp());
  Seconds(Card().showSeconds + 0.5f);
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 105);
  EXPECT_TRUE(eng::FileExists(SaveManager::FilePath())) << "committed";
  // The grant falls somewhere in the last half second of the wait, so the 120 s are compared with
  // a second of tolerance.
  EXPECT_NEAR(AdButton::nextCoinReward, eng::Time::time() + 120, 1.0);

  // The offer opens again (as the shop does) and waits out its cool-down.
  offer->SetActive(false);
  offer->SetActive(true);
  Frames(2, kDt);
  EXPECT_FALSE(button->IsInteractable());
  // A little under 120 s remain, and the countdown drops the part second, so it reads 01:59 and
  // not 02:00.
  EXPECT_EQ(label->GetText(), name + " - 01:59");
  Frames(600, 0.1f);  // a minute of game time
  // The extra five characters are " - 00": the minutes are checked and the seconds, which depend
  // on the exact moment of the grant, are left out.
  EXPECT_EQ(label->GetText().substr(0, name.size() + 5), name + " - 00");
  EXPECT_FALSE(button->IsInteractable());
  // 610 frames of 0.1 s make 61 s, or 121 s with the minute before, just past the cool-down.
  Frames(610, 0.1f);
  EXPECT_EQ(label->GetText(), name);
  EXPECT_TRUE(button->IsInteractable()) << "pressable again once an advert is loaded";
}

TEST_F(AdvertsTest, AButtonEnabledAgainShowsTheTrueReadiness) {
  PlayLevel(Offer("Life Offer", "", "ui_mission_life"));
  eng::Object* offer = Path("Life Offer");
  auto* button = offer->GetComponent<eng::Button>();
  auto* label = offer->child(0)->GetComponent<eng::Text>();
  ASSERT_TRUE(button->IsInteractable());
  offer->SetActive(false);
  // Switching off and on again makes the button work out its state anew while an advert is already
  // loaded, so no later load would correct a wrong one.
  offer->SetActive(true);
  Frames(1, kDt);
  Seconds(1.1f);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_EQ(label->GetText(), LanguageManager::GetText("ui_mission_life")) << "not stuck on the loading line";
}

TEST_F(AdvertsTest, InASpeedrunSlotEveryRewardIsInertAndEveryOfferUnpressable) {
  // Set before the level is played, so that the offers already start up in a speedrun slot.
  SaveManager::speedrunSave = true;
  GameManager& gm = PlayLevel(Offer("Coins Offer", R"(, "isCoinReward": true)", "ui_100coins"));
  EXPECT_FALSE(Path("Coins Offer")->GetComponent<eng::Button>()->IsInteractable());
  SaveManager::GetCurrentSave().coins = 0;
  for (const char* r : {ad_rewards::kRevive, ad_rewards::kDoubleCoins, ad_rewards::kDoubleCoinsArcade,
                        ad_rewards::kCoinDetector, ad_rewards::kSixHearts, ad_rewards::kHundredCoins,
                        ad_rewards::kMissionLife})
    Ads().ShowRewardedAd(r);
  EXPECT_FALSE(CardUp());
  EXPECT_FALSE(AdsManager::coinsDoubled);
  EXPECT_FALSE(AdsManager::firstReviveUsed);
  EXPECT_FALSE(CoinHelper::boosterActive);
  EXPECT_FALSE(HealthManager::doubleLife);
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 0);
  // The revive is also tried through the death screen: even the free one is refused here.
  HealthManager::instance->Death();
  Frames(2, kDt);
  gm.ConfirmRewardedAd(ad_rewards::kRevive);
  gm.LaunchRewardedAd();
  EXPECT_TRUE(HealthManager::IsPlayerDead());
}

TEST_F(AdvertsTest, TheRewardsGrantedAtOnceAndTheListenersHearEveryGrant) {
  PlayLevel();
  std::vector<std::string> heard;
  AdsManager::onRewardGranted.Listen([&](const std::string& r) { heard.push_back(r); });
  Ads().ShowRewardedAd(ad_rewards::kCoinDetector);
  EXPECT_TRUE(CoinHelper::boosterActive);
  Ads().ShowRewardedAd(ad_rewards::kCoinDetector);  // inert while the arrow is on
  Ads().ShowRewardedAd(ad_rewards::kDoubleCoinsArcade);
  EXPECT_TRUE(AdsManager::coinsDoubled);
  // An unknown reward name must pass quietly, with no card and no grant heard.
  Ads().ShowRewardedAd("noSuchReward");
  EXPECT_FALSE(CardUp());
  Ads().ShowRewardedAd(ad_rewards::kSixHearts);
  EXPECT_FALSE(CardUp()) << "six hearts ask for no advert";
  Ads().ShowRewardedAd(ad_rewards::kMissionLife);
  ASSERT_TRUE(CardUp()) << "a mission life needs an advert";
  // The mission life is announced only once the showing is over, so the list is compared after it.
  Seconds(Card().showSeconds + 0.5f);
  // The second coin detector, the unknown name and the six hearts are absent from the list, so
  // none of them may raise the event; the order is that of the grants.
  EXPECT_EQ(heard, (std::vector<std::string>{ad_rewards::kCoinDetector, ad_rewards::kDoubleCoinsArcade,
                                             ad_rewards::kMissionLife}));
}
