// The playable credits: the lines laid out as platforms from the credits text (headings, gaps,
// Windows line ends, the language's own text or the English one), the scroll and its end, the
// skip button, the speedrun label and the wrap that keeps the bear in its window.
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "game/core/language_manager.h"
#include "game/core/timer_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/credits_manager.h"
#include "tests/game/hive/hive_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace twk::test {
namespace {

// Lays out the credits from a text written into the test's assets and follows them from the first
// line to the next scene. The text and the static flags for the ending and the speedrun must be in
// place before the scene is loaded, since the layout and the choice of what to show happen at its
// start. Most tests load it with Play; those that depend on a language or on how the game arrived
// call Start and LoadSceneNow themselves. The end is recognised by the scene that is then being
// loaded.
class CreditsTest : public HiveSceneTest {
 protected:
  // A leading star marks a heading and an empty line a gap. An empty argument writes no file at
  // all, which is how the missing text is played.
  void CreditsScene(const std::string& english = "*Team\nAlice\n\nBob") {
    if (!english.empty()) assets.Write("Credits/credits_english", english);
    Scene("credits", R"({"name": "Credits", "components": [{"type": "CreditsManager", "textHolder": "Credits/Scroll/Text",
        "bottomCollider": "Credits/Scroll/Text/Bottom", "speedrunTimer": "UI/Speedrun#Text", "skipButton": "UI/Skip#Button"}],
      "children": [{"name": "Scroll", "children": [{"name": "Text", "children": [
        {"name": "Bottom", "components": [{"type": "BoxCollider", "size": [20, 1, 2]}]}]}]}]},
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Speedrun", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Skip", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Credits#CreditsManager", "method": "EndCredits"}]}]}]})");
  }

  CreditsManager& Credits() { return *CreditsManager::instance; }

  // The lines in order (the text holder's children after the floor).
  std::vector<eng::Object*> Lines() {
    std::vector<eng::Object*> out;
    eng::Object* holder = Path("Credits/Scroll/Text");
    // Starts at 1 because child 0 is the floor, Bottom. Without a holder the list stays empty.
    for (int i = 1; holder && i < holder->childCount(); ++i) out.push_back(holder->child(i));
    return out;
  }
  static eng::Text* Label(eng::Object* line) { return line->GetComponentInChildren<eng::Text>(true); }
};

TEST_F(CreditsTest, TheWorkedExampleLaysOutHeadingLineGapAndLine) {
  CreditsScene();
  Play("credits");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u) << "a gap makes no platform";
  struct Row {
    const char* text;
    float y, fontSize, height;
  };
  // Each line starts where the one above ends: -2 - 0.675 = -2.675 for Alice, whose own 0.5 leads
  // to -3.175, and the gap takes 2 more, which puts Bob at -5.175.
  const Row rows[] = {{"Team", -2, 8, 0.675f}, {"Alice", -2.675f, 6, 0.5f}, {"Bob", -5.175f, 6, 0.5f}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].text);
    EXPECT_EQ(Label(lines[i])->text, rows[i].text);
    EXPECT_NEAR(lines[i]->transform().localPosition().y, rows[i].y, 1e-4f);
    EXPECT_FLOAT_EQ(Label(lines[i])->fontSize, rows[i].fontSize);
    const auto* box = lines[i]->GetComponent<eng::BoxCollider>();
    EXPECT_NEAR(box->size.y, rows[i].height, 1e-4f);
    EXPECT_FLOAT_EQ(box->size.z, 2);
    EXPECT_GT(box->size.x, 0.5f) << "the platform is as wide as its text";
  }
  // Alice is the longer word at the same font size, so its platform must be the wider one; a fixed
  // width would fail here.
  EXPECT_GT(lines[1]->GetComponent<eng::BoxCollider>()->size.x, lines[2]->GetComponent<eng::BoxCollider>()->size.x);
  // Bob ends at -5.675. The scroll stops 7 further on, at 12.675, and the floor lies 6 below the
  // text, at -11.675.
  EXPECT_NEAR(Credits().stopHeight, 12.675f, 1e-4f);
  EXPECT_NEAR(Path("Credits/Scroll/Text/Bottom")->transform().localPosition().y, -11.675f, 1e-4f);
}

TEST_F(CreditsTest, WindowsLineEndsReadLikeUnixOnes) {
  // The same text with carriage returns, also on the empty line and after the last one. The
  // unchanged stop height shows that the final line end adds no gap.
  CreditsScene("*Team\r\nAlice\r\n\r\nBob\r\n");
  Play("credits");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u) << "a line holding only a carriage return is a gap";
  EXPECT_EQ(Label(lines[0])->text, "Team");
  EXPECT_EQ(Label(lines[2])->text, "Bob");
  EXPECT_NEAR(lines[2]->transform().localPosition().y, -5.175f, 1e-4f);
  EXPECT_NEAR(Credits().stopHeight, 12.675f, 1e-4f);
}

TEST_F(CreditsTest, ALanguageReadsItsOwnCreditsWhateverTheFileNamesCaseElseTheEnglishOnes) {
  struct Case {
    const char* file;  // the French file written, none when empty
    const char* first;
  };
  for (const Case c : {Case{"", "Team"}, Case{"Credits/credits_french", "Equipe"}, Case{"Credits/CREDITS_French", "Equipe"}}) {
    SCOPED_TRACE(c.file);
    // Each case starts from a fresh fixture, so a French file written for one case cannot be found
    // in the next.
    TearDown();
    SetUp();
    CreditsScene();
    if (*c.file) assets.Write(c.file, "*Equipe\nAlice\n");
    Start(true);
    // Set between the start of the game and the loading of the scene, because the text is chosen
    // when the credits are laid out.
    LanguageManager::SetLanguage(LanguageManager::Language::French);
    rt->LoadSceneNow("credits");
    Seconds(0.2f);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Label(lines[0])->text, c.first);
  }
}

TEST_F(CreditsTest, FromTheTitleTheCreditsCanBeSkippedAndEndOnTheTitleAfterTheirLastLine) {
  CreditsScene();
  Start(true);
  rt->LoadSceneNow("credits");
  Frames(2, kDt);
  EXPECT_TRUE(Active("UI/Skip"));
  EXPECT_TRUE(Credits().isScrolling);
  // (12.675 + 5) / 1.6 = 11.05 s of scrolling, then 4 s.
  Seconds(14.8f);
  // About 14.8 s have passed, a quarter second short of the 15.05 s the credits need; the half
  // second that follows goes past it.
  EXPECT_EQ(LoadingTarget(), "");
  Seconds(0.5f);
  EXPECT_EQ(LoadingTarget(), "save_select");
}

TEST_F(CreditsTest, AfterTheFinalBossThereIsNoSkipAndTheCreditsEndInTheHub) {
  CreditsScene();
  // This flag is what tells the credits that they follow the final boss: it hides the skip button
  // and sends the end to the hub.
  HubManager::shouldLoadEndingScene = true;
  Start(true);
  rt->LoadSceneNow("credits");
  Frames(2, kDt);
  EXPECT_FALSE(Active("UI/Skip"));
  Seconds(15.3f);
  EXPECT_EQ(LoadingTarget(), "hub");
}

TEST_F(CreditsTest, TheSkipButtonEndsAtOnce) {
  CreditsScene();
  Play("credits");
  // Pressed through the button, so the test also covers the link from its onClick to EndCredits.
  Get<eng::Button>("UI/Skip")->Press();
  EXPECT_FALSE(Credits().isScrolling);
  EXPECT_EQ(LoadingTarget(), "save_select");
}

TEST_F(CreditsTest, TheSpeedrunTimeIsShownOnceWithHundredths) {
  CreditsScene();
  CreditsManager::displaySpeedrunTime = true;
  // 754.25 s are 12 minutes (720 s) and 34.25 s.
  TimerManager::speedrunTimer = 754.25f;
  Play("credits");
  EXPECT_TRUE(Active("UI/Speedrun"));
  EXPECT_EQ(Get<eng::Text>("UI/Speedrun")->text, "SPEEDRUN TIME\n12:34.25");
  EXPECT_FALSE(CreditsManager::displaySpeedrunTime) << "shown once";
}

TEST_F(CreditsTest, WithoutASpeedrunTheLabelStaysHidden) {
  CreditsScene();
  Play("credits");
  EXPECT_FALSE(Active("UI/Speedrun"));
}

TEST_F(CreditsTest, TheBearWrapsInsideItsWindowAndPausingIsBarred) {
  CreditsScene();
  Play("credits");
  PlayerController& bear = *PlayerController::instance;
  struct Case {
    eng::Vec3 from, to;
  };
  // y first, then x; inside the window nothing moves.
  for (const Case c : {Case{{0, -0.5f, 0}, {0, 13.5f, 0}}, Case{{0, 14.5f, 0}, {0, 0.5f, 0}},
                       Case{{10.5f, 5, 0}, {-9.5f, 5, 0}}, Case{{-10.5f, 5, 0}, {9.5f, 5, 0}},
                       Case{{10.5f, -0.5f, 0}, {-9.5f, 13.5f, 0}}, Case{{3, 7, 0}, {3, 7, 0}}}) {
    bear.SetPosition(c.from);
    // Called by hand rather than by running a frame, so nothing else moves the bear between
    // placing and checking it. The wrap shifts by the size of the window, 14 in y and 20 in x:
    // -0.5 becomes 13.5 and 10.5 becomes -9.5. The fifth case does both in one call.
    Credits().LateUpdate();
    const eng::Vec3 at = bear.transform().position();
    EXPECT_NEAR(at.x, c.to.x, 1e-4f);
    EXPECT_NEAR(at.y, c.to.y, 1e-4f);
  }
  // Switched on while the credits are running, so the check shows that pausing is barred again and
  // not just once at the start.
  GameManager::canPause = true;
  Frames(1, kDt);
  EXPECT_FALSE(GameManager::canPause);
}

TEST_F(CreditsTest, MissingCreditsTextsLeaveAnEmptyScrollThatStillEnds) {
  CreditsScene("");
  Play("credits");
  EXPECT_TRUE(Lines().empty());
  // With no lines, the start offset of 2 and the final 7 remain.
  EXPECT_NEAR(Credits().stopHeight, 9, 1e-4f);
  Seconds(11.6f);  // (9 + 5) / 1.6 + 4 s from the start
  EXPECT_EQ(LoadingTarget(), "save_select");
}

}  // namespace
}  // namespace twk::test
