// The settings and the options screen over the real templates: what a fresh install stores and
// applies, the rows' layout and pad links, the presets, the shadows per scene, the cancel
// press with the options open in the pause menu, and the remapping screen opened from them.
#include "engine/platform/prefs.h"
#include "engine/render/components.h"
#include "engine/render/window.h"
#include "engine/ui/control_mapper.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/camera/camera_controller.h"
#include "game/core/game_scene.h"
#include "game/core/language_manager.h"
#include "game/core/music_manager.h"
#include "game/core/settings_manager.h"
#include "game/player/vehicle_controller.h"
#include "game/ui/main_menu_controller.h"
#include "game/ui/pause_menu_manager.h"

#include <fstream>
#include <string>

namespace {

// Checks that settings travel from the stored preferences to the running game and to the options
// rows, and back again. A test writes preferences, statics or scene files first and then starts a
// scene, because the settings are read while that scene starts. It then changes a row, preset or
// key selection and compares the stored number with the widget, the label and the game's static
// fields. The fixture resets the statics it shares with other tests, and tests that play several
// scenes in a loop reset the process state on each pass.
constexpr const char* kContent = "GameManager/Canvas/Pause Menu/Options/Scroll/Viewport/Content";
// Spliced as it stands into a scene's object list, so it has to remain one complete JSON object
// with no trailing comma.
constexpr const char* kSun = R"({"name": "Sun", "components": [{"type": "Light", "lightType": 0, "shadows": 2}]})";

class OptionsTest : public twk::test::GameSceneTest {
 protected:
  // These statics outlive a test, so each one starts from a known value. The music volume is 0 on
  // purpose here: a test that later reads 1.0 or 0.4 knows the settings put it there.
  void SetUp() override {
    GameSceneTest::SetUp();
    LanguageManager::Reset();
    Scene("hub");
    MusicManager::volumeSetting = 0;
    VehicleController::gyroControls = false;
    CameraController::invertCamera = false;
  }
  // Undoes what a test may have left in the statics, such as the French chosen by the language
  // test, before the base fixture takes down its own part.
  void TearDown() override {
    LanguageManager::Reset();
    MusicManager::volumeSetting = 1;
    CameraController::cameraDragSensitivity = 1;
    GameSceneTest::TearDown();
  }
  // Needs a live GameManager, so call it only after Play. The title has its SettingsManager on the
  // Canvas object instead, and the title test fetches it from there.
  SettingsManager& Settings() { return *GameManager::instance->GetSettingsManager(); }
  // The name may hold a further path, as in "Vehicle Controls/Tilt", and a row that does not exist
  // gives null.
  eng::Object* Row(const std::string& name) { return Path(std::string(kContent) + "/" + name); }
  template <class W>
  W* Widget(const std::string& name) {
    // A missing row becomes null here, but most callers use the result at once, so a renamed row
    // ends in a null access and not in a failed comparison.
    eng::Object* o = Row(name);
    return o ? o->GetComponent<W>() : nullptr;
  }
  // Reads the third child of the row, so it depends on the order of children in the slider's
  // template. Reordering them breaks every label check.
  std::string ValueLabel(const std::string& slider) {
    return Row(slider)->child(2)->GetComponent<eng::Text>()->GetText();
  }
  // The shipped title past its first-run language choice, two frames in.
  void OpenTitle() {
    // If the shipped scene can't be opened, the stream iterators yield an empty string and an
    // empty scene file is written, so a wrong assets directory shows up later as a failed load.
    std::ifstream in(std::string(TWK_DEFAULT_ASSETS_DIR) + "/scenes/save_select.json");
    assets.Write("scenes/save_select.json", std::string(std::istreambuf_iterator<char>(in), {}));
    // Has to be stored before the scene loads. Without it the title opens on the first launch's
    // language choice and the options are not what the test meets.
    eng::Prefs::SetInt("started", 1);
    Start(true);
    rt->LoadSceneNow("save_select");
    Frames(2, kDt);
  }
  // Looks the light up at the root of the current world, so it works only in scenes that were
  // written with kSun.
  static eng::Light* Sun() { return eng::World().FindPath("Sun")->GetComponent<eng::Light>(); }
};

}  // namespace

TEST_F(OptionsTest, AFreshInstallStoresAndAppliesEveryDefault) {
  Play("level_1");
  // Values are the stored integers, not what they stand for on screen: music 100 becomes a volume
  // of 1.0, and framerate 2 is a position in a list that gives 60 FPS.
  struct Row {
    const char* key;
    int value;
  } rows[] = {{"music", 100},       {"sfx", 100},        {"speedrunMode", 0},      {"showTimer", 0},
              {"keyHelp", 1},       {"vurezeTips", 1},   {"hideInputs", 0},        {"invertCamera", 0},
              {"fpscounter", 1},    {"cameraSensitivity", 1}, {"shadows", 1},      {"showFlowers", 1},
              {"showBirds", 1},     {"showFishes", 1},   {"shaders", 1},           {"framerate", 2},
              {"vehicleControls", 0}};
  for (const Row& r : rows) {
    EXPECT_TRUE(eng::Prefs::HasKey(r.key)) << r.key;
    // The fallback of -1 matches no expected value, so a key that was not stored can't pass by
    // accident, not even where the default is 0.
    EXPECT_EQ(eng::Prefs::GetInt(r.key, -1), r.value) << r.key;
  }
  // Effects and music are heard at full volume (times their 0.85).
  EXPECT_FLOAT_EQ(GameManager::sfxVolume, 0.85f);
  EXPECT_FLOAT_EQ(MusicManager::volumeSetting, 1.0f);
  EXPECT_EQ(SettingsManager::GetTargetFramerate(), 60);
  EXPECT_EQ(ValueLabel("framerate"), "Frame rate : 60 FPS");
  EXPECT_EQ(ValueLabel("music"), "Music : 100%");
  EXPECT_EQ(ValueLabel("cameraSensitivity"), "Camera sensitivity : Medium");
  // The counter's switch is stored as 1 by default, and what is checked is the counter's position,
  // not whether it is active.
  EXPECT_EQ(Path("GameManager/Canvas/Player UI/FPS")->GetComponent<eng::RectTransform>()->anchoredPosition,
            eng::Vec2(0, 0));
}

TEST_F(OptionsTest, TheTitleStoresTheRowsButNotTheVehicleControls) {
  // The title stores defaults for the rows it has. The last check uses HasKey because a fallback
  // value alone could not show that the key is absent.
  OpenTitle();
  EXPECT_EQ(eng::Prefs::GetInt("framerate", -1), 2);
  EXPECT_EQ(eng::Prefs::GetInt("sfx", -1), 100);
  EXPECT_FALSE(eng::Prefs::HasKey("vehicleControls"));
}

TEST_F(OptionsTest, RowsFillTwoColumnsWithExplicitLinksBetweenThem) {
  Play("level_1");
  // Rows step down by 60: music at -70, sfx at -130. The next row is at -250, two steps lower. A
  // switch with anchorMinX 0.5 is in the right column and shares its y with the one on its left.
  // There are seven switches, so fpscounter stands alone at -430 and the slider after it starts a
  // new row at -490.
  struct Placed {
    const char* row;
    float y, anchorMinX;
  } rows[] = {
      {"music", -70, 0},        {"sfx", -130, 0},
      {"speedrunMode", -250, 0}, {"showTimer", -250, 0.5f},  // two switches share a row
      {"keyHelp", -310, 0},      {"vurezeTips", -310, 0.5f},
      {"hideInputs", -370, 0},   {"invertCamera", -370, 0.5f},
      {"fpscounter", -430, 0},
      {"cameraSensitivity", -490, 0},  // after an odd switch, a fresh row
      {"shadows", -850, 0},  // below the vehicle row, the presets and a title
  };
  for (const Placed& p : rows) {
    auto* rect = Row(p.row)->GetComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, p.y) << p.row;
    EXPECT_FLOAT_EQ(rect->anchorMin.x, p.anchorMinX) << p.row;
  }
  // Ok lies outside the scrolled content, so it is found by its own path. Its upward link leads to
  // the first row, and the keyboard tests below rely on that to enter the list.
  auto* ok = Path("GameManager/Canvas/Pause Menu/Options/Ok")->GetComponent<eng::Button>();
  auto* music = Widget<eng::Selectable>("music");
  auto* sfx = Widget<eng::Selectable>("sfx");
  auto* fast = Widget<eng::Selectable>("speedrunMode");
  auto* timer = Widget<eng::Selectable>("showTimer");
  auto* keyHelp = Widget<eng::Selectable>("keyHelp");
  auto* fps = Widget<eng::Selectable>("fpscounter");
  auto* camera = Widget<eng::Selectable>("cameraSensitivity");
  EXPECT_EQ(ok->navigation.selectOnUp.get(), music);
  EXPECT_EQ(music->navigation.selectOnDown.get(), sfx);
  EXPECT_EQ(sfx->navigation.selectOnUp.get(), music);
  // Links follow the order in which rows are built and are not always mirrored. Both switches come
  // after sfx, so its downward link ends on the right one, while the left switch still leads up to
  // sfx.
  EXPECT_EQ(fast->navigation.selectOnUp.get(), sfx);
  EXPECT_EQ(sfx->navigation.selectOnDown.get(), timer);  // the right switch linked down last
  EXPECT_EQ(timer->navigation.selectOnLeft.get(), fast);
  EXPECT_EQ(fast->navigation.selectOnRight.get(), timer);
  // Within the switches, up stays in the same column: keyHelp leads to speedrunMode, one row
  // higher on the left.
  EXPECT_EQ(keyHelp->navigation.selectOnUp.get(), fast);
  // The slider leads up to the last right-hand switch, although fpscounter, directly above it,
  // leads down to the slider.
  EXPECT_EQ(camera->navigation.selectOnUp.get(), Widget<eng::Selectable>("invertCamera"));
  EXPECT_EQ(fps->navigation.selectOnDown.get(), camera);
  EXPECT_EQ(Row("title_gameplay"), nullptr);  // titles keep their template name
}

TEST_F(OptionsTest, AStoredFramerateOutOfRangeIsShownAndStoredAsTheHighest) {
  // Set before Play, since the value is read and corrected during start-up. The highest position
  // is 3, so 7 becomes 3, which means 120 FPS for the settings, the engine's screen and the label
  // alike.
  eng::Prefs::SetInt("framerate", 7);
  Play("level_1");
  EXPECT_EQ(eng::Prefs::GetInt("framerate"), 3);
  EXPECT_EQ(SettingsManager::GetTargetFramerate(), 120);
  EXPECT_EQ(eng::Screen::targetFrameRate(), 120);
  EXPECT_EQ(ValueLabel("framerate"), "Frame rate : 120 FPS");
  EXPECT_FLOAT_EQ(Widget<eng::Slider>("framerate")->value, 3);
}

TEST_F(OptionsTest, TheLowPresetTurnsTheDetailsOffAndKeepsTheFramerate) {
  // One object is recognised by its name and the other by its tag, so the two ways of finding
  // scenery are both covered.
  Scene("level_1", R"({"name": "Fishes"}, {"name": "Flower", "tag": "Flowers"})");
  Play("level_1").Pause();
  GameManager::instance->pauseMenu->ShowOptions(true);
  // Opens the bubble first, so that finding it closed below is the preset's work.
  Settings().ShowHelp("help_fish");
  ASSERT_TRUE(Active("GameManager/Canvas/Pause Menu/Options/Help Bubble"));
  Settings().UsePreset(1);
  for (const char* key : {"showFlowers", "showBirds", "showFishes", "shaders", "shadows"})
    EXPECT_EQ(eng::Prefs::GetInt(key, -1), 0) << key;
  // Still the fresh install's value, so the preset left it alone.
  EXPECT_EQ(eng::Prefs::GetInt("framerate"), 2);
  EXPECT_FALSE(Path("Fishes")->activeSelf());
  EXPECT_FALSE(Path("Flower")->activeSelf());
  // The switch has to follow the stored value, or the screen would show a detail as on while it is
  // off.
  EXPECT_FALSE(Widget<eng::Toggle>("showFlowers")->isOn);
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Options/Help Bubble"));
  // Preset 0 raises shadows to 2, above the default of 1. The fishes come back too, which works
  // because the low preset only deactivated them.
  Settings().UsePreset(0);
  EXPECT_EQ(eng::Prefs::GetInt("shadows"), 2);
  EXPECT_TRUE(Path("Fishes")->activeSelf());
}

TEST_F(OptionsTest, TheSunCastsNoShadowsInTheDarkScenesWhateverTheStoredQuality) {
  struct Row {
    const char* scene;
    eng::LightShadows expected;
  } rows[] = {{"level_4", eng::LightShadows::None}, {"arcade", eng::LightShadows::None},
              {"hive", eng::LightShadows::None},    {"level_1", eng::LightShadows::Hard}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    // Clears what the previous scene left behind, so every row starts as a fresh install with
    // shadows at 1.
    ResetProcessState();
    Scene(r.scene, kSun);
    Play(r.scene);
    EXPECT_EQ(Sun()->shadows, r.expected);
    // The same stored 1 gives Hard in level_1 and None in the other three scenes, so the scene
    // overrides only what is applied to the light.
    EXPECT_EQ(eng::Prefs::GetInt("shadows"), 1);  // the chosen quality is still stored
    // Ends this scene's runtime before the next pass resets the process state and starts another.
    rt.reset();
  }
}

TEST_F(OptionsTest, TheIntroAfterTheHiveStillCastsShadows) {
  // The static still names the hive while the intro is running. A choice made from that name alone
  // would give None, as the hive does in the test above.
  GameManager::currentLevel = "hive";  // the last gameplay scene
  // A bare scene with a settings component and a light, with no GameManager and no option rows, so
  // the settings must work without either.
  assets.Write("scenes/intro.json", std::string(R"({"objects": [{"name": "Settings", "components": [{"type": "SettingsManager"}]}, )") + kSun + "]}");
  Start(true);
  rt->LoadSceneNow("intro");
  Frames(2, kDt);
  EXPECT_EQ(Sun()->shadows, eng::LightShadows::Hard);
}

TEST_F(OptionsTest, TheIntroAppliesTheStoredSoundWithoutRows) {
  // Stored as percentages: 40 becomes 0.4 for the music, and 20 becomes 0.2 times 0.85, or 0.17,
  // for the effects.
  eng::Prefs::SetInt("music", 40);
  eng::Prefs::SetInt("sfx", 20);
  assets.Write("scenes/intro.json", R"({"objects": [{"name": "Settings", "components": [{"type": "SettingsManager"}]}]})");
  Start(true);
  rt->LoadSceneNow("intro");
  Frames(2, kDt);
  EXPECT_FLOAT_EQ(MusicManager::volumeSetting, 0.4f);
  EXPECT_FLOAT_EQ(GameManager::sfxVolume, 0.2f * 0.85f);
  // Defaults are stored along with the rows, so a scene without rows leaves this key absent even
  // though the sound was applied.
  EXPECT_FALSE(eng::Prefs::HasKey("showTimer"));
}

TEST_F(OptionsTest, FastRestartStaysOffInASpeedrunSlot) {
  eng::Prefs::SetInt("speedrunMode", 1);
  // Set before Play because the stored switch is applied during start-up. The preference asks for
  // fast restarts, and the speedrun slot has to win.
  SaveManager::speedrunSave = true;
  Play("level_1");
  EXPECT_FALSE(GameManager::fastRestart);
  SaveManager::speedrunSave = false;
  // The same request succeeds once the flag is cleared, which shows that the slot was what held it
  // back.
  Settings().ToggleFastRestart(true);
  EXPECT_TRUE(GameManager::fastRestart);
}

TEST_F(OptionsTest, TheVehicleChoiceSwapsThePadsOrSteersByTilt) {
  Play("level_1").Pause();
  GameManager::instance->pauseMenu->ShowOptions(true);
  eng::Object* pads = Path("GameManager/Canvas/Player UI/Vehicle Inputs");
  // The pads are added by hand under the panel before the choice changes. They need a
  // RectTransform because the swap moves them through their anchored position.
  for (const char* name : {"Vertical", "Horizontal"}) rt->CreateObject(name, pads)->AddComponent<eng::RectTransform>();
  Widget<eng::Toggle>("Vehicle Controls/Swapped")->SetIsOn(true);
  EXPECT_EQ(eng::Prefs::GetInt("vehicleControls"), 1);
  // Swapping places the two pads 840 units to either side of the centre, Vertical on the right and
  // Horizontal on the left.
  EXPECT_EQ(pads->Find("Vertical")->GetComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(840, 0));
  EXPECT_EQ(pads->Find("Horizontal")->GetComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(-840, 0));
  EXPECT_FALSE(VehicleController::gyroControls);
  Widget<eng::Toggle>("Vehicle Controls/Tilt")->SetIsOn(true);
  EXPECT_EQ(eng::Prefs::GetInt("vehicleControls"), 2);
  EXPECT_TRUE(VehicleController::gyroControls);
  // The choices exclude each other: turning Tilt on turns Swapped off, and a single stored number
  // covers them all.
  EXPECT_FALSE(Widget<eng::Toggle>("Vehicle Controls/Swapped")->isOn);
}

TEST_F(OptionsTest, TheFirstCancelSelectsOkTheSecondConfirmsAndNeitherResumes) {
  GameManager& gm = Play("level_1");
  gm.Pause();
  gm.pauseMenu->ShowOptions(true);
  Frames(2, kDt);
  EXPECT_EQ(SelectedName(), "Ok");
  // Ok leads up to music and music leads down to sfx, so the selection is now inside the rows. The
  // check that follows guards this, because the first cancel below would confirm at once if Ok
  // were still selected.
  TapKey("Up");  // off the confirm button, into the rows
  TapKey("Down");
  ASSERT_NE(SelectedName(), "Ok");

  // The same key also pauses and resumes. The first press may only move the selection to Ok, so
  // the options and the pause both have to survive it.
  TapKey("Escape");
  EXPECT_EQ(SelectedName(), "Ok");
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Options"));
  EXPECT_TRUE(GameManager::pause);
  TapKey("Escape");
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Options"));
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Main"));
  EXPECT_TRUE(GameManager::pause);
  EXPECT_EQ(SelectedName(), "Resume");
  // With the options closed, the key belongs to the main page again and resumes the game.
  TapKey("Escape");
  EXPECT_FALSE(GameManager::pause);
}

TEST_F(OptionsTest, ALanguageChangeRewritesTheValueLabels) {
  Play("level_1");
  // The labels must change at once: no frame runs and no scene is loaded before they are read.
  Settings().SetLanguage(LanguageManager::Language::French);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // label begins with "Effets".
  EXPECT_EQ(ValueLabel("sfx").rfind("Effets", 0), 0u) << ValueLabel("sfx");
  EXPECT_NE(ValueLabel("sfx").find(" : 100%"), std::string::npos);
  EXPECT_EQ(ValueLabel("shadows").find("Moyenne") != std::string::npos, true) << ValueLabel("shadows");
}

TEST_F(OptionsTest, EnterOnASwitchFlipsItOnceAndShowsItsHelp) {
  GameManager& gm = Play("level_1");
  gm.Pause();
  gm.pauseMenu->ShowOptions(true);
  Frames(2, kDt);
  // The way from Ok is music, sfx and then showTimer, since the downward link of sfx points to the
  // right-hand switch.
  TapKey("Up");
  TapKey("Down");
  TapKey("Down");
  ASSERT_EQ(SelectedName(), "showTimer");
  TapKey("Enter");
  // The default is 0, so one flip stores 1. If Enter were handled twice, the value would be back
  // at 0.
  EXPECT_EQ(eng::Prefs::GetInt("showTimer"), 1);
  EXPECT_TRUE(Widget<eng::Toggle>("showTimer")->isOn);
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Options/Help Bubble"));
}

// The pause menu's options lead to the remapping screen by pad or keys alone; the cancel that
// closes the screen is the screen's: it neither leaves the options nor resumes the game.
TEST_F(OptionsTest, ControlsOpensTheRemappingScreenAndItsCancelReturnsToTheOptions) {
  GameManager& gm = Play("level_1");
  gm.Pause();
  gm.pauseMenu->ShowOptions(true);
  Frames(2, kDt);
  ASSERT_EQ(SelectedName(), "Ok");
  // Controls sits to the right of Ok, so the screen can be reached without a pointer.
  TapKey("Right");
  ASSERT_EQ(SelectedName(), "Controls");
  TapKey("Enter");
  auto* mapper = Path("GameManager/Canvas/Control Mapper")->GetComponent<eng::ControlMapper>();
  ASSERT_NE(mapper, nullptr);
  EXPECT_TRUE(mapper->isOpen());
  EXPECT_TRUE(Settings().IsControlMapperOpened());
  // The player's interface has to be off while keys are being remapped.
  EXPECT_FALSE(gm.IsPlayerUIActive());
  EXPECT_NE(SelectedName(), "Controls") << "the screen takes the selection";

  TapKey("Escape");
  EXPECT_FALSE(mapper->isOpen());
  EXPECT_FALSE(Settings().IsControlMapperOpened());
  EXPECT_TRUE(Active("GameManager/Canvas/Pause Menu/Options"));
  EXPECT_TRUE(GameManager::pause);
  // The selection comes back to Ok and not to the Controls button, and for that reason a single
  // further cancel is enough to confirm the options.
  EXPECT_EQ(SelectedName(), "Ok");
  TapKey("Escape");  // now the options' own cancel: Ok is selected, so it confirms
  EXPECT_FALSE(Active("GameManager/Canvas/Pause Menu/Options"));
  EXPECT_TRUE(GameManager::pause);
}

// On the title the screen replaces the logo and the slots while it is open, and closing it
// returns to the slot menu.
TEST_F(OptionsTest, OnTheTitleTheRemappingScreenHidesTheSlotsUntilItCloses) {
  OpenTitle();
  MainMenuController::Instance()->ShowOptions(true);
  Frames(1, kDt);
  auto* controls = Path("Canvas/Options/Controls")->GetComponent<eng::Button>();
  ASSERT_NE(controls, nullptr);
  // Calls the button's handler directly, so this test does not depend on the title's key
  // navigation.
  controls->onClick.Invoke();
  Frames(1, kDt);
  auto* mapper = Path("Canvas/Control Mapper")->GetComponent<eng::ControlMapper>();
  EXPECT_TRUE(mapper->isOpen());
  EXPECT_FALSE(Active("Canvas/Options"));
  EXPECT_FALSE(Active("Canvas/Logo"));
  EXPECT_FALSE(Active("Canvas/Save Menu"));

  // Closed from code this time, and the settings must notice that as well as a key press.
  mapper->Close();
  Frames(1, kDt);
  EXPECT_FALSE(Path("Canvas")->GetComponent<SettingsManager>()->IsControlMapperOpened());
  EXPECT_TRUE(Active("Canvas/Logo"));
  EXPECT_TRUE(Active("Canvas/Save Menu"));
  // Unlike in the pause menu, closing the screen does not bring the options back.
  EXPECT_FALSE(Active("Canvas/Options"));
}
