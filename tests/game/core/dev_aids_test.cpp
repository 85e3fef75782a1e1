// The development aids as they behave in a running game: editing-only objects vanish, the
// level-4 shortcut, the jump-dismissed note and the line overlay.
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/dev/disable_on_play.h"
#include "game/dev/editor_cinematic.h"
#include "game/dev/temp_level4.h"
#include "game/dev/test_manager.h"
#include "game/dev/virtual_fx.h"
#include "tests/game/core/game_scene.h"

namespace {

class DevAidsTest : public twk::test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Scene("level_4");
    Scene("level_1", R"(
      {"name": "Marker", "components": [{"type": "DisableOnPlay"}]},
      {"name": "Trailer Rig", "children": [{"name": "Editor Cinematic", "components": [{"type": "EditorCinematic"}],
        "children": [{"name": "From"}, {"name": "To"}, {"name": "Camera", "components": [{"type": "Camera"}]}]}]},
      {"name": "Shortcut", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "TempLevel4"}]},
      {"name": "Mover", "components": [{"type": "BoxCollider"}]},
      {"name": "Test Manager", "components": [{"type": "TestManager"}], "children": [{"name": "Note"}]},
      {"name": "Lines", "components": [{"type": "VirtualFX"}]})");
  }
};

}  // namespace

TEST_F(DevAidsTest, EditingOnlyObjectsVanishOnTheFirstFrame) {
  Play("level_1");
  EXPECT_FALSE(Path("Marker")->activeSelf());
  EXPECT_EQ(Path("Marker")->GetComponent<DisableOnPlay>(), nullptr);
  // The trailer rig goes with its parent; its camera was switched off first.
  EXPECT_EQ(Path("Trailer Rig"), nullptr);
}

TEST_F(DevAidsTest, TheShortcutLoadsLevelFourWithoutTheLoadingScreen) {
  Play("level_1");
  Path("Shortcut")->GetComponent<TempLevel4>()->OnTriggerEnter(*Path("Mover")->GetComponent<eng::Collider>());
  EXPECT_FALSE(LevelLoader::isLoading);
  Frames(2, kDt);
  EXPECT_EQ(rt->sceneName(), "level_4");
}

TEST_F(DevAidsTest, AJumpDismissesTheTestNote) {
  Play("level_1");
  EXPECT_TRUE(Path("Test Manager/Note")->activeSelf());
  TWKInput::_jump = true;
  Frames(1, kDt);
  EXPECT_FALSE(Path("Test Manager/Note")->activeSelf());
  TWKInput::_jump = false;
}

TEST_F(DevAidsTest, TheLineOverlayNeedsAMaterialAndRunsFromItsStartToThePointer) {
  twk::test::LogCapture log;
  Play("level_1");
  EXPECT_TRUE(log.Contains("Please Assign a material on the inspector"));
  auto* fx = Path("Lines")->GetComponent<VirtualFX>();
  fx->material = std::make_shared<eng::Material>("Unlit");
  QueuePointer("down", 640, 360);
  QueueKey("Space", true);
  Frames(1, kDt);
  EXPECT_EQ(fx->lineStart, eng::Vec2(0.5f, 0.5f));
  QueueKey("Space", false);
  QueuePointer("drag", 900, 300);
  Frames(1, kDt);
  // The line now runs from the screen's centre to the pointer; the start stays.
  EXPECT_EQ(fx->pointer, eng::Vec2(900, 300));
  EXPECT_EQ(fx->lineStart, eng::Vec2(0.5f, 0.5f));
}
