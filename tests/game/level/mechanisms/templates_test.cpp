// The shipped templates of the level mechanisms: each loads cleanly and keeps the contract its
// component relies on, with the real bear where it matters.
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/platform/clock.h"
#include "engine/render/components.h"
#include "game/level/creatures/roomba.h"
#include "game/level/levers/lever.h"
#include "game/level/puzzles/sliding_puzzle.h"
#include "game/level/puzzles/sphinx_nose.h"
#include "game/level/puzzles/spawn_puzzle_ball.h"
#include "game/level/scenery/banderole_mesh_generator.h"
#include "mechanism_fixture.h"

#include <glm/gtx/norm.hpp>

using namespace eng;
using twk::test::LogCapture;

namespace {

// One test sets the fake clock, which is state shared by the whole process. Clearing it here
// rather than at the end of that test means it is also cleared when a fatal assertion returns
// early.
class TemplatesTest : public twk::test::MechanismTest {
 protected:
  void TearDown() override {
    eng::Clock::ClearFake();
    MechanismTest::TearDown();
  }
};

TEST_F(TemplatesTest, EveryMechanismTemplateLoadsAndRunsWithoutAWarning) {
  Ground();
  Rig();
  Player(Vec3(0, 0.9f, -40));
  // Capture starts once the ground, rig and player exist, so what counts is what the templates
  // cause from here on.
  LogCapture log;
  const char* names[] = {"Lever", "Desert Boss Button", "Desert Boss Block", "Stone Blocks", "Ruins Circle",
                         "Big Stairs", "Fridge", "Basement Door", "Sewer Barrier", "Snow Lift", "Rotating Cube",
                         "Puzzle Plane", "Sliding Puzzle", "Ball Chute", "Sphinx Nose", "Temple Button",
                         "Temple Path", "Bird Flock", "Fish School", "Bee Swarm", "Giant Crocodile",
                         "Robot Vacuum", "Flag Banner", "Wall Clock", "Electric Arc", "Snow Weather",
                         "Spinning Fan", "Rattling Crate", "Oven", "TV", "Conveyor Stripes", "Glow Strip",
                         "Ice Column", "Flowing Water Strip", "House Row", "Stone Stairs"};
  // The 36 templates stand in a row 25 units apart, from x = -100 to -100 + 35 x 25 = 775, so that
  // they do not disturb one another. The player at z = -40 is 100 units from the row.
  float x = -100;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(rt->Instantiate(name, Vec3(x, 0, 60), kQuatIdentity), nullptr);
    x += 25;
  }
  // Loading alone would miss warnings raised by the first updates, so the scene also runs for two
  // seconds.
  Seconds(2);
  // ADD_FAILURE does not stop the test, so one run lists every captured line.
  for (const std::string& line : log.lines()) ADD_FAILURE() << line;
}

TEST_F(TemplatesTest, TheBearWalkingIntoALeverThrowsItOnce) {
  Ground();
  Object* lever = rt->Instantiate("Lever", Vec3(0, 0, 3), kQuatIdentity);
  Lever* l = lever->GetComponent<Lever>();
  // The lever names its effect by a string. The two objects are never linked here, and the
  // fridge's own animator flag below shows that the action arrived.
  l->action = "ToggleFridgeDoor";
  Object* fridge = rt->Instantiate("Fridge", Vec3(0, 0, 30), kQuatIdentity);
  Player(Vec3(0, 0.9f, 0));
  Step();
  Stick(0, 1);
  Seconds(1.5f);
  Stick(0, 0);
  // The stick is released, but the scene runs on so that the door has time to swing before its
  // hinge is measured.
  Seconds(1.5f);
  EXPECT_TRUE(l->isActive);
  EXPECT_TRUE(lever->GetComponent<Animator>()->GetBool("enabled"));
  EXPECT_TRUE(fridge->GetComponent<Animator>()->GetBool("enabled"));
  EXPECT_LT(fridge->Find("Hinge")->transform().localEulerAngles().y, 300.0f) << "the door swung open";
}

TEST_F(TemplatesTest, TheSlidingPuzzleStartsInTheResetLayoutAndTheBearSlidesAPiece) {
  Ground();
  Object* root = rt->Instantiate("Sliding Puzzle", Vec3(0, 0, 20), kQuatIdentity);
  auto* puzzle = root->GetComponent<SlidingPuzzle>();
  for (int i = 0; i < 8; ++i) {
    // The first eight children have to be the pieces, in the same order as the rows of
    // kResetLayout. Eight pieces on a 3 x 3 board leave one cell empty.
    const auto cell = SlidingPuzzle::CellOf(root->child(i)->transform().localPosition());
    EXPECT_EQ(cell[0], SlidingPuzzle::kResetLayout[std::size_t(i)][0]) << i;
    EXPECT_EQ(cell[1], SlidingPuzzle::kResetLayout[std::size_t(i)][1]) << i;
  }
  // Piece 5 (child 4) sits at (1, 2), beside the empty corner (2, 2): the bear walks onto it.
  const Vec3 piece = root->child(4)->transform().position();
  Player(piece + Vec3(0, 0.9f, -4));
  Step();
  Stick(0, 1);
  // The loop stops at the first change of the empty column, before the bear can walk on and push
  // another piece. The limit of 100 steps keeps a stuck bear from hanging the test.
  for (int i = 0; i < 100 && puzzle->emptyX == 2; ++i) Step();
  Stick(0, 0);
  EXPECT_EQ(puzzle->emptyX, 1);
  EXPECT_EQ(puzzle->emptyY, 2);
  // The empty cell is checked at once, but the piece's position only after a second, which gives
  // its slide time to finish. Piece and gap trade places: the gap goes to (1, 2) and the piece to
  // column 2.
  Seconds(1);
  const auto cell = SlidingPuzzle::CellOf(root->child(4)->transform().localPosition());
  EXPECT_EQ(cell[0], 2);
}

TEST_F(TemplatesTest, TheBearStandingOnTheSphinxNoseBreaksItOff) {
  Object* mount = rt->Instantiate("Sphinx Nose", Vec3(0, 3, 0), kQuatIdentity);
  SphinxNose* nose = mount->GetComponentInChildren<SphinxNose>();
  // There is no ground in this test, so the template itself is all that can hold the bear up.
  Player(Vec3(0, 4.6f, 0));
  Seconds(0.5f);
  EXPECT_TRUE(nose->falling);
  EXPECT_LT(nose->transform().localPosition().y, 0);
}

TEST_F(TemplatesTest, TheBallChuteDropsItsBallOnATouch) {
  Ground();
  Object* chute = rt->Instantiate("Ball Chute", Vec3(0, 0, 0), kQuatIdentity);
  auto* spawn = chute->GetComponent<SpawnPuzzleBall>();
  ASSERT_TRUE(spawn->ball);
  // The ball kept by the chute stays inactive. The touch has to yield an active one in lastBall.
  EXPECT_FALSE(spawn->ball->activeSelf());
  Toucher(Vec3(0, 0.7f, 0));
  Step(2);
  ASSERT_TRUE(spawn->lastBall);
  EXPECT_TRUE(spawn->lastBall->activeInHierarchy());
}

TEST_F(TemplatesTest, TheClockFaceLooksAlongPlusZSoItsHandsRunClockwiseSeenFromThere) {
  // 15 x 3600 seconds is 15:00, set before the clock exists so that it never shows another time.
  eng::Clock::SetFake(15 * 3600);
  Make("Eye", Vec3(0, 0, 10), [](Object& o) {
    o.AddComponent<Camera>();
    o.transform().setRotation(LookRotation(Vec3(0, 0, -1)));
  });
  Object* clock = rt->Instantiate("Wall Clock", Vec3(0.0f), kQuatIdentity);
  Seconds(1.1f);
  // Three o'clock: seen from +z, the viewer's right is -x.
  const Vec3 tip = clock->Find("Hour Hand/Bar")->transform().position();
  EXPECT_LT(tip.x, -0.4f);
  // The hour hand is level only on the full hour; at 15:30 it would already hang 15 degrees lower.
  EXPECT_NEAR(tip.y, 0, 0.01f);
}

TEST_F(TemplatesTest, TheRobotVacuumGlidesOverTheFloorAndTurnsAtAWall) {
  Ground();
  // Four walls close a square room. Each is one unit thick and centred 12 from the middle, so the
  // inner faces are at 11.5 and every heading meets a wall.
  Box(Vec3(0, 1, 12), Vec3(40, 2, 1));
  Box(Vec3(0, 1, -12), Vec3(40, 2, 1));
  Box(Vec3(12, 1, 0), Vec3(1, 2, 40));
  Box(Vec3(-12, 1, 0), Vec3(1, 2, 40));
  Object* vac = rt->Instantiate("Robot Vacuum", Vec3(0, 0.05f, 0), kQuatIdentity);
  auto* roomba = vac->GetComponent<Roomba>();
  Seconds(5);
  EXPECT_GT(roomba->lastHitTime, 0.0) << "met a wall within the 5 s drive";
  EXPECT_NEAR(vac->transform().position().y, 0.05f, 1e-3f) << "no floor contact, no fall";
  EXPECT_LT(std::abs(vac->transform().position().x), 12);
  EXPECT_LT(std::abs(vac->transform().position().z), 12);
}

TEST_F(TemplatesTest, TheFlagBannerBuildsItsStringFromItsParameters) {
  Object* banner = rt->Instantiate("Flag Banner", Vec3(0.0f), kQuatIdentity);
  MeshRef mesh = banner->Find("String")->GetComponent<MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  // Twelve points leave 11 gaps, and the string has seven vertices for each gap: 77 in all.
  EXPECT_EQ(mesh->vertices.size(), std::size_t(11 * 7)) << "12 points at 0.8 over 10 units";
}

}  // namespace
