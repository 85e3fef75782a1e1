// The companion's tip bubble: the queue order, the switch, clearing, skipping, and a queue that
// survives the heads-up display being hidden.
#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/level/vureze_tip_trigger.h"
#include "game/ui/vureze_tips_ui.h"
#include "tests/game/core/game_scene.h"

#include <string>
#include <vector>

using twk::test::GameSceneTest;

// Shown and TipLength read the bubble through the singleton, so a test calls Tips() first: it
// plays the level the instance is taken from.
class VurezeTipsTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The switch is static and outlives a test, so it is turned on before each one and again after
    // teardown; a test that turns it off cannot silence the next.
    VurezeTipTrigger::activated = true;
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    VurezeTipTrigger::activated = true;
  }
  VurezeTipsUI& Tips() {
    Play("level_1");
    return *VurezeTipsUI::Instance();
  }
  std::string Shown() const { return VurezeTipsUI::Instance()->textDisplay->text; }
  bool BubbleShown() const { return Active("GameManager/Canvas/Player UI/Vureze Tips"); }
  // The texts shown over `seconds`, each once, in order.
  std::vector<std::string> Watch(float seconds) {
    std::vector<std::string> seen;
    for (int f = 0; f < static_cast<int>(seconds / kDt); ++f) {
      Frames(1, kDt);
      // Only neighbouring repeats are folded: samples a, a, b, a give a, b, a, and two equal tips
      // in a row count as one. Text is read after each frame, so what shows only before the first
      // is missed.
      if (BubbleShown() && (seen.empty() || seen.back() != Shown())) seen.push_back(Shown());
    }
    return seen;
  }
  float TipLength() const { return VurezeTipsUI::Instance()->_animation->length(); }
};

TEST_F(VurezeTipsTest, QueuedTipsShowOneAfterAnotherInOrder) {
  VurezeTipsUI& tips = Tips();
  ASSERT_TRUE(tips._animation);
  EXPECT_FALSE(BubbleShown());
  tips.ShowTip("tip_a");
  // At least 0.8 s keeps the 0.5 s waits of the later tests inside the first tip.
  ASSERT_GE(TipLength(), 0.8f);
  tips.ShowTip("tip_b");
  tips.ShowTip("tip_c");
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Shown(), "tip_a");
  Seconds(TipLength() / 2);
  tips.ShowTip("tip_d");  // during the first: shown fourth
  // Half of the first tip has passed, so four tips need about 3.5 lengths; watching for 4 leaves
  // half a length for the bubble to close.
  const std::vector<std::string> seen = Watch(TipLength() * 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"tip_a", "tip_b", "tip_c", "tip_d"}));
  EXPECT_FALSE(BubbleShown());
  EXPECT_TRUE(tips._tipsQueue.empty());
}

TEST_F(VurezeTipsTest, SwitchedOffTipsAreNeitherQueuedNorShown) {
  VurezeTipsUI& tips = Tips();
  VurezeTipTrigger::activated = false;
  tips.ShowTip("tip_a");
  Frames(1, kDt);
  EXPECT_TRUE(tips._tipsQueue.empty());
  EXPECT_FALSE(BubbleShown());
}

TEST_F(VurezeTipsTest, ClearedTipsGiveWayToAFreshQueueAndASkipClosesTheBubble) {
  VurezeTipsUI& tips = Tips();
  tips.ShowTip("tip_a");
  tips.ShowTip("tip_b");
  Seconds(0.5f);
  tips.DisableTipUI();
  EXPECT_FALSE(BubbleShown());
  EXPECT_TRUE(tips._tipsQueue.empty());
  Seconds(1);
  tips.ShowTip("tip_c");
  EXPECT_EQ(Shown(), "tip_c");
  Seconds(0.5f);
  tips.SkipTip();
  // A skipped tip may stay up for kSkipTail before it closes; the extra 0.1 s is margin.
  Seconds(VurezeTipsUI::kSkipTail + 0.1f);
  EXPECT_FALSE(BubbleShown());
  EXPECT_TRUE(tips._tipsQueue.empty());
}

TEST_F(VurezeTipsTest, QueueGoesOnAfterTheDisplayWasHiddenMidTip) {
  VurezeTipsUI& tips = Tips();
  tips.ShowTip("tip_a");
  tips.ShowTip("tip_b");
  Seconds(0.5f);
  GameManager::instance->TogglePlayerUI(false);
  // Three lengths is longer than both tips would take, so the queue would have run out here had
  // the display stayed up.
  Seconds(TipLength() * 3);
  GameManager::instance->TogglePlayerUI(true);
  const std::vector<std::string> seen = Watch(TipLength() * 3);
  ASSERT_FALSE(seen.empty());
  // Only the last text is fixed: whether tip_a is seen again after the return is left open.
  EXPECT_EQ(seen.back(), "tip_b");
  EXPECT_TRUE(tips._tipsQueue.empty());
  EXPECT_FALSE(BubbleShown());
  // And a later tip is shown.
  tips.ShowTip("tip_c");
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Shown(), "tip_c");
}

TEST_F(VurezeTipsTest, ATipAskedForWhileTheDisplayWasHiddenWaitsForIt) {
  VurezeTipsUI& tips = Tips();
  // The bubble has never been shown: its animation has not woken when the tip starts.
  GameManager::instance->TogglePlayerUI(false);
  tips.ShowTip("tip_a");
  Seconds(TipLength() * 2);
  // Time spent hidden does not use the tip up: after two lengths it is still queued.
  EXPECT_FALSE(tips._tipsQueue.empty());
  GameManager::instance->TogglePlayerUI(true);
  Frames(1, kDt);
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(Shown(), "tip_a");
  // The tip gets its full length from the display's return: still up at half a length, gone by one
  // and a half.
  Seconds(TipLength() * 0.5f);
  EXPECT_TRUE(BubbleShown());
  Seconds(TipLength());
  EXPECT_FALSE(BubbleShown());
  EXPECT_TRUE(tips._tipsQueue.empty());
}
