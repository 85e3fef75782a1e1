// The story intro: the shipped picture intro (typed captions, input rules, the speedrun skip and
// the way to the hub) and the camera driver over a small fixture scene.
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/cinematics/intro_camera.h"
#include "game/cinematics/intro_manager.h"
#include "game/cinematics/intro_scene_scroller.h"
#include "game/core/language_manager.h"
#include "tests/game/cinematics/cinematic_scene.h"

#include <fstream>
#include <string>

namespace {

// Runs the picture intro from the shipped scene file, with a small hub scene beside it for the
// intro to load at its end. A test takes the manager from PictureIntro, lets time pass or presses
// buttons, and reads the caption, the scroller's picture number and the name of the loaded scene.
// The language tables are shared by the whole program, so they are reset before and after each
// test.
class IntroTest : public twk::test::CinematicSceneTest {
 protected:
  void SetUp() override {
    CinematicSceneTest::SetUp();
    LanguageManager::Reset();
    Scene("hub");
  }
  void TearDown() override {
    LanguageManager::Reset();
    CinematicSceneTest::TearDown();
  }
  // Copies the shipped scene into the test's assets before loading it, then runs one frame, so a
  // test's times count from just after the load.
  IntroManager& PictureIntro() {
    std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes/intro.json");
    assets.Write("scenes/intro.json", std::string(std::istreambuf_iterator<char>(in), {}));
    Start(true);
    rt->LoadSceneNow("intro");
    Frames(1, kDt);
    return *rt->FindPath("Intro Manager")->GetComponent<IntroManager>();
  }
  eng::Text& Caption() const { return *rt->FindPath("Canvas/Subtitle/Text")->GetComponent<eng::Text>(); }
  int Shown() const { return Caption().visibleCharacterCount(); }
  IntroSceneScroller& Scroller() const { return *rt->FindPath("Main Camera")->GetComponent<IntroSceneScroller>(); }
};

}  // namespace

TEST_F(IntroTest, EachPicturesFirstCaptionWaitsWithInputIgnoredThenTypesThirtyASecond) {
  IntroManager& intro = PictureIntro();
  EXPECT_TRUE(intro._ignoreInput);
  EXPECT_EQ(Caption().GetText(), "");
  Seconds(1.0f);
  Press("Jump");  // ignored: the caption has not come yet
  // About 1.58 s since the load. The caption arrives between the ignored press at 1 s and this
  // point.
  Seconds(0.55f);
  ASSERT_EQ(Caption().GetText(), LanguageManager::GetText("intro_1"));
  EXPECT_TRUE(intro._animationRunning);
  Seconds(0.5f);
  // Half a second gives 15 characters, and the caption had already been typing for a few frames.
  EXPECT_NEAR(Shown(), 16, 2);  // about 30 characters a second
  // A press completes the caption; the next shows the second at once.
  Press("Jump");
  EXPECT_FALSE(intro._animationRunning);
  EXPECT_EQ(Shown(), Caption().textInfo().characterCount);
  Frames(1, kDt);
  Press("Jump");
  EXPECT_EQ(Caption().GetText(), LanguageManager::GetText("intro_2"));
  EXPECT_TRUE(intro._animationRunning);
  // The second caption belongs to the same picture, so it starts without the opening wait and has
  // only just begun.
  EXPECT_LT(Shown(), 3);
}

TEST_F(IntroTest, PressesWalkEveryPictureAndTheLastOneLeadsToTheHub) {
  IntroManager& intro = PictureIntro();
  EXPECT_FALSE(rt->FindPath("Canvas/Skip")->activeSelf());  // no skip outside a speedrun
  for (int caption = 1; caption <= 12; ++caption) {
    SCOPED_TRACE(caption);
    // Captions 1, 4, 7 and 10 open a picture and come after its wait; the others follow at once.
    // In both cases the caption is still being typed, so the first press completes it and the
    // second moves on.
    Seconds(caption % 3 == 1 ? 1.6f : 0.1f);
    ASSERT_EQ(Caption().GetText(), LanguageManager::GetText("intro_" + std::to_string(caption)));
    // Three captions to a picture, counted from 1: caption 4 gives 3 / 3 + 1 = 2, and caption 12
    // gives 11 / 3 + 1 = 4.
    EXPECT_EQ(Scroller()._currentScene, (caption - 1) / 3 + 1);
    Press("Jump");  // complete
    Frames(1, kDt);
    Press("Jump");  // next
  }
  EXPECT_TRUE(intro._ignoreInput);
  // One past the four pictures.
  EXPECT_EQ(Scroller()._currentScene, 5);  // the exit animation
  EXPECT_EQ(Caption().GetText(), "");
  Seconds(0.9f);
  EXPECT_EQ(rt->sceneName(), "intro");
  Seconds(0.3f);
  EXPECT_EQ(rt->sceneName(), "hub");
}

TEST_F(IntroTest, ASpeedrunSlotSkipsByFadingToWhiteAndAPressDuringTheFadeChangesNothing) {
  // Set before the scene loads, because the skip button's state is checked right after loading.
  // The flag is static, so it is put back at the end.
  SaveManager::speedrunSave = true;
  IntroManager& intro = PictureIntro();
  ASSERT_TRUE(rt->FindPath("Canvas/Skip")->activeSelf());
  Seconds(2.0f);
  intro.SkipIntro();
  auto* white = rt->FindPath("Canvas/White")->GetComponent<eng::UIImage>();
  EXPECT_TRUE(white->object().activeSelf());
  EXPECT_FALSE(rt->FindPath("Canvas/Skip")->activeSelf());
  Seconds(0.2f);
  // Without the skip these two presses would complete the caption and go on to the next one.
  Press("Jump");
  Press("Jump");
  EXPECT_EQ(Caption().GetText(), "");
  EXPECT_GT(white->color.a, 0.3f);
  Seconds(0.4f);
  EXPECT_EQ(white->color.a, 1.0f);
  // One step on from the first picture, so the presses during the fade have not moved the scroller
  // further.
  EXPECT_EQ(Scroller()._currentScene, 2);  // the exit animation began
  Seconds(1.1f);
  EXPECT_EQ(rt->sceneName(), "hub");
  SaveManager::speedrunSave = false;
}

namespace {

class IntroCameraTest : public IntroTest {
 protected:
  // Builds a scene with just what the camera driver refers to: four one-second clips, a black
  // image for the transition and a hidden skip hint. The clips are written first, since the scene
  // names them.
  IntroCamera& CameraIntro() {
    for (int i = 0; i < 4; ++i)
      assets.Write("anim/clips/intro_cam_" + std::to_string(i) + ".json",
                   R"({"length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
    CinematicScene("intro", R"({"name": "Intro Camera", "components": [
        {"type": "ClipPlayer", "clips": ["intro_cam_0", "intro_cam_1", "intro_cam_2", "intro_cam_3"], "playAutomatically": false},
        {"type": "IntroCamera", "anim": "Intro Camera#ClipPlayer", "transition": "Fade/Black#Image"}]},
      {"name": "Fade", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Black", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00000000"}]}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [{"name": "Skip", "active": false}]})");
    Play("intro");
    return *rt->FindPath("Intro Camera")->GetComponent<IntroCamera>();
  }
};

}  // namespace

TEST_F(IntroCameraTest, FourPicturesOfThreeCaptionsNumberedOneToTwelve) {
  IntroCamera& intro = CameraIntro();
  ASSERT_EQ(intro.cinematics.size(), 4u);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      const Cinematic& shot = intro.cinematics[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // Picture 2 and caption 1, both counted from 0, give 2 * 3 + 1 + 1 = 8, so the key is
      // intro_8.
      EXPECT_EQ(shot.text, "intro_" + std::to_string(i * 3 + j + 1));
      EXPECT_EQ(shot.cameraMode, CameraMode::Wait);
      EXPECT_EQ(shot.duration, 0);
    }
}

TEST_F(IntroCameraTest, ThePausePressSkipsToTheHubOnlyAfterThreeSecondsAndMarksTheTutorial) {
  IntroCamera& intro = CameraIntro();  // 1.6 s in
  // Before three seconds the press neither starts loading nor shows the hint.
  Press("Pause");
  EXPECT_FALSE(LevelLoader::isLoading);
  EXPECT_FALSE(rt->FindPath("Canvas/Skip")->activeSelf());
  // 1.6 s and 1.5 s make 3.1 s, just past the limit.
  Seconds(1.5f);
  EXPECT_TRUE(intro.canSkip);
  EXPECT_TRUE(rt->FindPath("Canvas/Skip")->activeSelf());
  // Cleared first, so that the mark found afterwards must come from the skip.
  SaveManager::GetCurrentSave().tutorial = false;
  Press("Pause");
  EXPECT_TRUE(LevelLoader::isLoading);
  EXPECT_TRUE(SaveManager::GetCurrentSave().tutorial);
  Seconds(3);
  EXPECT_EQ(rt->sceneName(), "hub");
}
