// Levers and their named actions, and the desert boss arena's floor button.
#include "engine/anim/animator.h"
#include "engine/audio/clip.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/level/levers/desert_boss_button.h"
#include "game/level/levers/lever.h"
#include "game/core/game_manager.h"
#include "game/progression/mission_controller.h"
#include "game/progression/mission_manager.h"
#include "mechanism_fixture.h"

#include <array>

using namespace eng;

namespace {

// Checks levers by throwing them in a headless level and reading what their targets did. The
// helpers build a lever for one named action and the scene object that action drives. Tests then
// call Trigger directly, step game time and compare animator flags, heights, camera shots or
// mission state. The desert button is instead touched through its trigger collider. Levers ignore
// touches within half a second of the last toggle, so tests wait longer than that between throws.
// Loops that build several levers in one scene rename or deactivate what they have used.
class LeverTest : public twk::test::MechanismTest {
 protected:
  // The action and default state are set while the object is still inactive, so the lever already
  // has both when Make activates it.
  Lever* MakeLever(const std::string& action, bool defaultState = false) {
    Lever* l = nullptr;
    Make("Lever", Vec3(0.0f), [&](Object& o) {
      l = o.AddComponent<Lever>();
      l->action = action;
      l->defaultState = defaultState;
    });
    return l;
  }
  // A named target driven by the shipped toggle controller.
  Animator* Target(const std::string& name, const std::string& controller = "hinged_door") {
    // The children are created after the animator, in the listed order. One test takes child 0,
    // the hinge, as the place for its dust and another finds "Car" by name, so both order and
    // names matter.
    Animator* a = nullptr;
    Object* o = Make(name, Vec3(0.0f), [&](Object& t) { (a = t.AddComponent<Animator>())->controller = controller; });
    for (const char* child : {"Hinge", "Blocks", "Ring", "Steps", "Car"}) Empty(child, Vec3(0.0f), o);
    return a;
  }
  // Piece i is child i and starts at x = i and height 0. A piece that no lever drives can
  // therefore be recognised by its height still being 0.
  Object* PuzzlePlane() {
    Object* plane = Empty("Puzzle Plane");
    for (int i = 0; i < 6; ++i) Empty("Piece " + std::to_string(i), Vec3(float(i), 0, 0), plane);
    return plane;
  }
  static float Height(Object* plane, int i) { return plane->child(i)->transform().localPosition().y; }
};

// The ignored touch must not restart the wait. The touches come at 0, 0.32 and 0.54 s: the second
// is too early, while the third counts because it is measured from the toggle at 0, although only
// 0.22 s have passed since the second.
TEST_F(LeverTest, TogglesOnTheFirstTouchOfASceneAndIgnoresTouchesWithinHalfASecond) {
  Animator* fridge = Target("Fridge");
  Lever* lever = MakeLever("ToggleFridgeDoor");
  lever->Trigger();  // at game time 0: the first touch always counts
  Step();
  EXPECT_TRUE(lever->isActive);
  EXPECT_TRUE(fridge->GetBool("enabled"));
  Seconds(0.3f);
  lever->Trigger();
  Step();
  EXPECT_TRUE(lever->isActive) << "0.3 s after the last toggle";
  Seconds(0.2f);
  lever->Trigger();
  Step();
  EXPECT_FALSE(lever->isActive) << "0.5 s after the last toggle";
  EXPECT_FALSE(fridge->GetBool("enabled"));
}

TEST_F(LeverTest, ShotActionsFrameTheirTargetWithAWaitShotAndTheRuinsShakeTheScreen) {
  Rig();
  CinematicManager* cm = Cinematics();
  struct Case {
    const char* action;
    const char* target;
    const char* controller;
    Vec3 position, rotation;
    float duration;
    bool shakes;
  };
  // Each row pairs an action with the one object it drives and the exact shot expected for it. The
  // action strings are matched as spelled, "Toogle" included.
  const std::array<Case, 4> cases{{
      {"ToogleStairsCinematic", "Stone Blocks", "stone_blocks", {-11, 16, 18}, {43, 48, 2}, 2, false},
      {"ToggleRuinsCircle", "Ruins Circle", "ruins_circle", {-145, 28, -30}, {38, -139, 8}, 3, true},
      {"ToggleRuinsStairs", "Big Stairs", "big_stairs", {130, 35, 16}, {28, 46, 8}, 2, true},
      {"ToggleBasementDoor", "Basement Door", "hinged_door", {145, 42, 16}, {25, -3, 1}, 1.5f, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Animator* target = Target(c.target, c.controller);
    ParticleSystem* dust = nullptr;
    if (std::string(c.target) == "Ruins Circle") {
      // The child is inactive while the particle system is added, so playOnAwake is already off
      // when it wakes. Dust seen playing later must then come from the lever.
      target->object().child(0)->SetActive(false);
      dust = target->object().child(0)->AddComponent<ParticleSystem>();
      dust->playOnAwake = false;
      target->object().child(0)->SetActive(true);
    }
    MakeLever(c.action)->Trigger();
    Step();
    const Cinematic* shot = cm->CurrentShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->text, "");
    EXPECT_EQ(shot->cameraMode, CameraMode::Wait);
    EXPECT_EQ(shot->position, c.position);
    EXPECT_EQ(shot->rotation, c.rotation);
    EXPECT_FLOAT_EQ(shot->duration, c.duration);
    EXPECT_EQ(shot->pitch, 100);
    EXPECT_TRUE(target->GetBool("enabled"));
    // Checked in both directions: the last row expects no shake right after a row that does shake,
    // which only holds because each pass waits for the shake to end.
    EXPECT_EQ(CameraManager::Instance()->shakeRoutine().running(), c.shakes);
    if (dust) {
      EXPECT_TRUE(dust->isPlaying());
    }
    // The longest shot lasts 3 s, so 3.5 s leaves no shot running that could be taken for the next
    // row's.
    Seconds(3.5f);  // the shot and the shake are over
    target->object().setName("done");
  }
}

TEST_F(LeverTest, PuzzleLeversRaiseAndLowerTheirPiecesLandingExactlyAfterHalfASecond) {
  struct Case {
    const char* action;
    int first, second;
    bool sameWay;
  };
  // With sameWay false the two pieces are always opposite: for PuzzleLever1, off means piece 1
  // down and piece 4 up, and on means the reverse. PuzzleLever3 moves pieces 2 and 5 together.
  for (const Case& c : {Case{"PuzzleLever1", 1, 4, false}, Case{"PuzzleLever2", 0, 3, false},
                        Case{"PuzzleLever3", 2, 5, true}}) {
    SCOPED_TRACE(c.action);
    Object* plane = PuzzlePlane();
    Lever* lever = MakeLever(c.action);
    Step();  // its first frame lays the pieces out as for off
    Seconds(0.6f);
    EXPECT_EQ(Height(plane, c.first), Lever::kPieceDown);
    EXPECT_EQ(Height(plane, c.second), c.sameWay ? Lever::kPieceDown : Lever::kPieceUp);
    lever->Trigger();
    Seconds(0.3f);
    EXPECT_GT(Height(plane, c.first), Lever::kPieceDown);
    EXPECT_LT(Height(plane, c.first), Lever::kPieceUp) << "still on its way";
    // This makes 0.54 s since the throw, just past the half second of travel. The exact comparison
    // below needs the motion to finish on the end height itself, not merely near it.
    Seconds(0.24f);
    EXPECT_EQ(Height(plane, c.first), Lever::kPieceUp);
    EXPECT_EQ(Height(plane, c.second), c.sameWay ? Lever::kPieceUp : Lever::kPieceDown);
    for (int other = 0; other < 6; ++other)
      if (other != c.first && other != c.second) {
        EXPECT_EQ(Height(plane, other), 0.0f) << "piece " << other;
      }
    EXPECT_EQ(plane->child(c.first)->transform().localPosition().x, float(c.first)) << "only the height moves";
    // The next pass builds another "Puzzle Plane", so the used one gives up the name and its lever
    // is switched off.
    plane->setName("done");
    lever->object().SetActive(false);
  }
}

// Nothing calls Trigger here. The lever is on after its first frame because of its default state,
// and the pieces must end as after one throw, with piece 1 up and piece 4 down, not toggled back.
TEST_F(LeverTest, APuzzleLeverOnByDefaultRunsTwiceOnItsFirstFrameAndEndsWhereOneCallWould) {
  Object* plane = PuzzlePlane();
  Lever* lever = MakeLever("PuzzleLever1", true);
  Step();
  EXPECT_TRUE(lever->isActive);
  Seconds(0.6f);
  EXPECT_EQ(Height(plane, 1), Lever::kPieceUp);
  EXPECT_EQ(Height(plane, 4), Lever::kPieceDown);
}

TEST_F(LeverTest, SewerGatesRunAtFourUnitsASecondAndAGateThrownBackMidWayTurnsAtOnce) {
  Object* a = Empty("Barrier", Vec3(0, -7, 0));
  Object* b = Empty("Barrier (1)", Vec3(5, -7, 0));
  Lever* lever = MakeLever("ToggleSewerGate");
  lever->Trigger();
  Seconds(1);
  // From -7 at 4 units a second, one second gives -3. The 0.1 tolerance covers one frame of
  // travel, 0.08.
  EXPECT_NEAR(a->transform().localPosition().y, -3.0f, 0.1f);
  EXPECT_NEAR(b->transform().localPosition().y, -3.0f, 0.1f);
  lever->Trigger();  // back, mid-way
  Step();
  const float turned = a->transform().localPosition().y;
  Seconds(0.5f);
  EXPECT_NEAR(a->transform().localPosition().y, turned - 2.0f, 0.1f) << "no old motion left pulling up";
  // About 1 s of downward travel was left at the turn, so the gate has long arrived and must rest
  // exactly on the closed height.
  Seconds(2);
  EXPECT_EQ(a->transform().localPosition().y, Lever::kGateClosed);
  lever->Trigger();
  Seconds(2);
  EXPECT_EQ(a->transform().localPosition().y, Lever::kGateOpen);
  EXPECT_EQ(b->transform().localPosition().y, Lever::kGateOpen);
  EXPECT_EQ(b->transform().localPosition().x, 5.0f);
}

TEST_F(LeverTest, ElectricityWinsTheMissionOnlyWhenSwitchedOffAndNeedsAController) {
  // The last two cases have no controller to read. They check that the lever still switches on and
  // off when the object lacks the component or does not exist.
  enum class Missions { WithController, WithoutController, Absent };
  // The electricity mission runs in this level, so its controller keeps its content.
  MissionManager::currentMission = 4;
  GameManager::currentLevel = "level_4";
  for (Missions m : {Missions::WithController, Missions::WithoutController, Missions::Absent}) {
    SCOPED_TRACE(int(m));
    MissionController* mission = nullptr;
    if (m == Missions::WithController) mission = With<MissionController>("Missions");
    if (m == Missions::WithoutController) Empty("Missions");
    Lever* lever = MakeLever("ToggleElectricity");
    lever->Trigger();
    Step();
    if (mission) {
      EXPECT_FALSE(mission->success) << "switched on";
    }
    // Longer than the half second in which a second touch would be ignored; otherwise the lever
    // would stay on.
    Seconds(0.6f);
    lever->Trigger();
    Step();
    EXPECT_FALSE(lever->isActive);
    if (mission) {
      EXPECT_TRUE(mission->success) << "switched off";
    }
    // Frees the name for the next pass. In the Absent case there is nothing to find, hence the
    // null check.
    if (Object* o = rt->Find("Missions")) o->setName("done");
    lever->object().SetActive(false);
  }
  // Both values are static and outlive this test, so they are put back for the tests that follow.
  MissionManager::currentMission = -1;
  GameManager::currentLevel = "hub";
}

TEST_F(LeverTest, TheSnowLiftRunsWhileOnAndHoldsWhereItIsWhileOff) {
  Animator* lift = Target("level_2_lift", "snow_lift");
  Transform& car = lift->object().Find("Car")->transform();
  Lever* lever = MakeLever("ToogleSnowLift");
  Seconds(1);
  EXPECT_EQ(car.localPosition().y, 0.0f) << "stopped until thrown";
  lever->Trigger();
  Seconds(2);
  const float y = car.localPosition().y;
  EXPECT_GT(y, 1.0f);
  lever->Trigger();
  Seconds(1);
  // The car covered more than 1 unit in 2 s, so at that pace another second would carry it over
  // 0.5 further, well outside the 0.2 allowed for stopping.
  EXPECT_NEAR(car.localPosition().y, y, 0.2f);
  EXPECT_EQ(lift->GetFloat("speed"), 0.0f);
}

TEST_F(LeverTest, TheRotatingCubePlaysWhileOnAndStopsWhileOff) {
  ClipPlayer* clip = nullptr;
  Make("Rotating Cube", Vec3(0.0f), [&](Object& o) {
    clip = o.AddComponent<ClipPlayer>();
    clip->clip = "rotating_cube";
    // With automatic play off, a playing clip can only be the lever's doing.
    clip->playAutomatically = false;
  });
  Lever* lever = MakeLever("ToggleRotating");
  lever->Trigger();
  Step();
  EXPECT_TRUE(clip->isPlaying());
  Seconds(0.6f);
  lever->Trigger();
  Step();
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(LeverTest, TheDesertButtonReplaysTheBlockOnlyOnceItHasEnded) {
  GameManager::instance->soundPrefab = "One Shot Sound";
  GameManager::sfxVolume = 1;
  ClipPlayer* block = nullptr;
  Make("Block", Vec3(0, 0, 20), [&](Object& o) {
    block = o.AddComponent<ClipPlayer>();
    block->clip = "desert_block";
    block->playAutomatically = false;
  });
  Empty("Wall", Vec3(0.0f), &block->object());
  auto* button = Make("Button", Vec3(0.0f), [&](Object& o) {
    o.AddComponent<BoxCollider>()->isTrigger = true;
    o.AddComponent<DesertBossButton>();
  })->GetComponent<DesertBossButton>();
  button->block = block;
  button->sound = AudioClip::Load("level/button");
  // Counts live sound objects at the scene's root by their prefab name, leaving out those already
  // being destroyed.
  const auto sounds = [this] {
    int n = 0;
    for (auto& r : rt->roots()) n += r->name() == "One Shot Sound" && !r->destroying();
    return n;
  };
  Object* bear = Toucher(Vec3(0, 0, -5));
  Step();
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  EXPECT_TRUE(block->isPlaying());
  EXPECT_EQ(sounds(), 1);
  bear->transform().setPosition(Vec3(0, 0, -5));
  Step(2);
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  EXPECT_EQ(sounds(), 1) << "touched while the block runs";
  bear->transform().setPosition(Vec3(0, 0, -5));
  // Waits out the whole clip with half a second to spare, so the next touch finds the block ended
  // and must replay it.
  Seconds(block->length() + 0.5f);
  EXPECT_FALSE(block->isPlaying());
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  EXPECT_TRUE(block->isPlaying());
}

}  // namespace
