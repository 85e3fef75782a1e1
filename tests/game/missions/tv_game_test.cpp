// The maze game on the TV: the wall pixels, the start, steering only while a floor button is held,
// the reset on touching a wall or a bee, the bees, the goal and the key, and the dark TV during a
// mission of its level.
#include "engine/physics2d/physics2d.h"
#include "game/progression/tv/tv_game.h"
#include "game/progression/tv/tv_input.h"
#include "tests/game/missions/mission_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace twk::test {
namespace {

// The TV at (0, 6, -30) with its three screens, the pixel player and bees, a key behind it, and
// the floor buttons up (at z -24) and start (at x 8).
const char* kTV = R"({"name": "TV", "position": [0, 6, -30], "components": [{"type": "TVGame", "whitePixel": "TV Pixel",
    "playerBody": "TV/Game Screen/Body#Rigidbody2D", "playerSprite": "TV/Game Screen/Sprite", "bee1": "TV/Game Screen/Bee 1",
    "bee2": "TV/Game Screen/Bee 2", "realKey": "Key"}], "children": [
  {"name": "Start Screen"},
  {"name": "Game Screen", "active": false, "children": [
    {"name": "Sprite"},
    {"name": "Body", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "TVPlayer", "game": "TV#TVGame"}]},
    {"name": "Bee 1", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.45}]},
    {"name": "Bee 2", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.45}]}]},
  {"name": "End Screen", "active": false}]},
  {"name": "Key", "position": [0, 6, -32]},
  {"name": "Up", "position": [0, 0, -24], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1.6, 2], "center": [0, 1.1, 0]},
    {"type": "TVInput", "game": "TV#TVGame", "input": 0, "physicalButton": "Up/Pad"}], "children": [{"name": "Pad"}]},
  {"name": "Start", "position": [8, 0, -24], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1.6, 2], "center": [0, 1.1, 0]},
    {"type": "TVInput", "game": "TV#TVGame", "input": 4, "physicalButton": "Start/Pad"}], "children": [{"name": "Pad", "position": [0, 0.8, 0]}]})";

// Cell (c, r) of the maze sits at the TV's position + (5.4 - 1.2c, 4.2 - 1.2r), so columns run
// towards -x and rows downwards. With the TV at (0, 6), cell (5, 2) lies at (-0.6, 7.8), which is
// the spawn point. The pixel positions set in the cases follow the same grid.
class TVGameTest : public MissionSceneTest {
 protected:
  TVGame& PlayTV(int mission = -1) {
    Level("level_4", kTV);
    if (mission >= 0) PlayMission("level_4", mission);
    else Play("level_4");
    // Needs a live TVGame. During a mission of the level the component is gone, so the mission
    // case builds its level itself.
    return *Component<TVGame>("TV");
  }
  eng::Rigidbody2D& Body() const { return *Component<eng::Rigidbody2D>("TV/Game Screen/Body"); }
  // The 0.1 s lets the triggers notice the bear arriving or leaving. They span y 0.3 to 1.9 and
  // one unit either side of the button, so a bear at y 0.9 over a button is inside it, while (20,
  // 0.9, -10) is clear of both and serves as letting go.
  void Stand(const eng::Vec3& p) {
    Bear().TeleportPlayer(p);
    Seconds(0.1f);
  }
  static constexpr eng::Vec2 kSpawn{-0.6f, 7.8f};  // the TV's position + (-0.6, 1.8)
};

TEST_F(TVGameTest, TheMazeHas42WallPixelsAndTheStartCellIsFree) {
  TVGame& tv = PlayTV();
  int pixels = 0;
  // Counted by name because the game screen also holds the sprite, the body and the two bees;
  // childCount() would give 46.
  for (int i = 0; i < Path("TV/Game Screen")->childCount(); ++i) pixels += Path("TV/Game Screen")->child(i)->name() == "TV Pixel";
  EXPECT_EQ(pixels, 42);
  EXPECT_EQ(tv.WallCount(), 42);
  EXPECT_EQ(tv.GetPixel(5, 2), 0) << "the start cell";
  EXPECT_EQ(tv.GetPixel(8, 1), 0) << "the goal cell";
  EXPECT_EQ(tv.GetPixel(0, 0), 1);
  EXPECT_EQ(tv.GetPixel(10, 0), 1) << "outside the map reads as wall";
  eng::Object* first = Path("TV/Game Screen")->Find("TV Pixel");
  const eng::Vec3 p = first->transform().position();
  // The first pixel found is the one for cell (0, 0): x 0 + 5.4, y 6 + 4.2.
  EXPECT_NEAR(p.x, 5.4f, 1e-4f);
  EXPECT_NEAR(p.y, 10.2f, 1e-4f);
  EXPECT_NEAR(p.z, -29.98f, 1e-4f);
}

TEST_F(TVGameTest, TheStartButtonStartsAGameAndPressingItAgainWhilePlayingResetsNothing) {
  TVGame& tv = PlayTV();
  Stand({8, 0.9f, -24});
  EXPECT_EQ(tv.currentScreen, TVGame::kPlaying);
  EXPECT_TRUE(Active("TV/Game Screen"));
  EXPECT_FALSE(Active("TV/Start Screen"));
  EXPECT_NEAR(Path("Start/Pad")->transform().localPosition().y, 0.65f, 1e-4f) << "the button sinks";
  EXPECT_NEAR(Body().position().x, kSpawn.x, 1e-3f);
  EXPECT_NEAR(Body().position().y, kSpawn.y, 1e-3f);
  // Half a cell from the spawn towards the wall. No time passes before the check, so only a
  // restart inside StartGame could bring x back to -0.6.
  Body().setPosition({-1.2f, 7.8f});
  tv.StartGame();
  EXPECT_NEAR(Body().position().x, -1.2f, 1e-3f);
  Stand({20, 0.9f, -10});
  EXPECT_NEAR(Path("Start/Pad")->transform().localPosition().y, 0.8f, 1e-4f);
}

TEST_F(TVGameTest, ThePixelMovesAtTwoOnlyWhileADirectionButtonIsHeldInSixthOfAUnitSteps) {
  TVGame& tv = PlayTV();
  tv.StartGame();
  Seconds(0.2f);
  EXPECT_NEAR(Body().position().y, kSpawn.y, 1e-3f) << "nothing held: still";
  Stand({0, 0.9f, -24});
  // Stand has already run 0.1 s on the button, so the pixel is in motion when y0 is read and the
  // next 0.25 s are at full speed.
  const float y0 = Body().position().y;
  Seconds(0.25f);
  const float moved = Body().position().y - y0;
  EXPECT_NEAR(moved, 0.5f, 0.06f) << "2 units a second up";
  // Euler angles read back between 0 and 360, so a tilt of -rot shows as 360 - rot.
  EXPECT_NEAR(Path("Up/Pad")->transform().eulerAngles().x, 360 - TVInput::rot, 0.1f) << "the pad tilts";
  const eng::Vec3 sprite = Path("TV/Game Screen/Sprite")->transform().position();
  // The body moves smoothly and the separate sprite shows it in sixths: a height of 8.5 is 51
  // sixths and passes, 8.45 would be 50.7 and fail.
  EXPECT_NEAR(sprite.y * 6, std::round(sprite.y * 6), 1e-3f);
  EXPECT_NEAR(sprite.z, -29.99f, 1e-4f);
  Stand({20, 0.9f, -10});
  const float y1 = Body().position().y;
  Seconds(0.2f);
  EXPECT_NEAR(Body().position().y, y1, 1e-3f) << "let go: it stops";
  EXPECT_NEAR(Path("Up/Pad")->transform().eulerAngles().x, 0, 0.1f);
}

TEST_F(TVGameTest, TouchingAWallOrABeeSendsThePixelBackWhileTheBeesKeepPatrolling) {
  TVGame& tv = PlayTV();
  tv.StartGame();
  Seconds(0.1f);
  Body().setPosition({0 + 5.4f - 1.2f * 6, 6 + 4.2f - 1.2f * 2});  // wall cell (6, 2)
  Seconds(0.1f);
  EXPECT_NEAR(Body().position().x, kSpawn.x, 1e-3f);
  EXPECT_NEAR(Body().position().y, kSpawn.y, 1e-3f);
  const eng::Vec3 b1 = Path("TV/Game Screen/Bee 1")->transform().position();
  // The bee flies on during the wait, but the circles of 0.45 and 0.25 touch while their centres
  // are within 0.7, so its last position is near enough.
  Body().setPosition({b1.x, b1.y});
  Seconds(0.1f);
  EXPECT_NEAR(Body().position().x, kSpawn.x, 1e-3f) << "a bee sends it back too";
  for (int i = 0; i < 30; ++i) {
    Frames(1, kDt);
    // Measured from the middle of the patrol at y 6 - 1.8 = 4.2, so opposite movement gives values
    // of opposite sign.
    const float y1 = Path("TV/Game Screen/Bee 1")->transform().position().y - 6 + 1.8f;
    const float y2 = Path("TV/Game Screen/Bee 2")->transform().position().y - 6 + 1.8f;
    EXPECT_NEAR(y1, -y2, 1e-4f) << "the bees move opposite ways";
    EXPECT_NEAR(y1 * 6, std::round(y1 * 6), 1e-3f);
    // 1.3 is 7.8 sixths, which rounds to 8, so a snapped bee may show at 1.333.
    EXPECT_LE(std::abs(y1), 8.0f / 6 + 1e-4f) << "1.3 snapped";
  }
}

TEST_F(TVGameTest, ReachingTheCompanionWinsAndTheKeyComesOutOfTheTVEachTime) {
  TVGame& tv = PlayTV();
  for (int round = 0; round < 2; ++round) {
    // The second round starts from the won screen, where StartGame does begin a new game, unlike
    // while one is being played.
    tv.StartGame();
    Seconds(0.1f);
    // The goal point is (-4, 8.6), not the centre (-4.2, 9) of goal cell (8, 1).
    Body().setPosition({-4 + 0.4f, 6 + 2.6f - 0.4f});  // within 0.5 of the goal on both axes
    Seconds(0.05f);
    EXPECT_EQ(tv.currentScreen, TVGame::kWon) << round;
    EXPECT_TRUE(Active("TV/End Screen"));
    EXPECT_FALSE(Active("TV/Game Screen"));
    const eng::Vec3 key = Path("Key")->transform().position();
    EXPECT_NEAR(key.x, 0, 1e-4f);
    EXPECT_NEAR(key.y, 4, 1e-4f);
    EXPECT_NEAR(key.z, -29, 1e-4f);
    // Taken away so that the second round passes only if that win places the key again, not
    // because it still lies there from the first.
    Path("Key")->transform().setPosition({3, 3, 3});
  }
}

TEST_F(TVGameTest, InAMissionOfTheLevelTheTVStaysDarkAndItsButtonsDoNothing) {
  Level("level_4", kTV + std::string(",") + Missions(4));
  PlayMission("level_4", 4);
  // Only the component is gone; the TV object and its screens remain and can still be looked up.
  EXPECT_EQ(Component<TVGame>("TV"), nullptr);
  // The four are the sprite, the body and the two bees from the scene itself.
  EXPECT_EQ(Path("TV/Game Screen")->childCount(), 4) << "no pixels made";
  Stand({8, 0.9f, -24});
  Stand({0, 0.9f, -24});
  Seconds(0.2f);
  EXPECT_FALSE(Active("TV/Game Screen"));
}

}  // namespace
}  // namespace twk::test
