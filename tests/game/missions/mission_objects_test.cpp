// The mission objects in a running mission's level: checkpoints, fall volumes, barriers, the ring
// course and the race, the egg hunt, the flood and the lightning, and the objects kept or removed
// for missions.
#include "game/progression/missions/checkpoint.h"
#include "game/progression/missions/destroy_on_start.h"
#include "game/progression/missions/egg_hunt.h"
#include "game/progression/missions/electric_water.h"
#include "game/progression/missions/flooding.h"
#include "game/progression/missions/mission_death_trigger.h"
#include "game/progression/missions/mission_object.h"
#include "game/progression/missions/plane_rings.h"
#include "game/progression/missions/race_rings.h"
#include "tests/game/missions/mission_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace twk::test {
namespace {

// Plays a level whose mission holds the object under test, then moves the bear into it or calls
// its trigger handler with the bear's collider. PlayWith builds the scene from JSON text, MoveBear
// teleports and lets physics notice, and the results are read from the bear, the hearts, the timer
// and the controller's success or failed flags. Pure calculations such as angles, history slots
// and the drown meter are tested without a level. Tests that play twice drop the runtime before
// building the next level.
class MissionObjectsTest : public MissionSceneTest {
 protected:
  // content becomes part of Mission_0, which is why lookups start with Missions/Mission_0; extra
  // stands beside the Missions object. The comma is added only with extra, as a trailing one would
  // break the JSON list.
  void PlayWith(const std::string& content, const std::string& extra = "") {
    Level("level_1", Missions(0, "[10, 0.9, 5]", content) + (extra.empty() ? "" : "," + extra));
    PlayMission("level_1", 0);
    Seconds(0.1f);
    // Allowed by hand, since the barrier does nothing while pausing is barred.
    GameManager::canPause = true;
  }
  void MoveBear(const eng::Vec3& p) {
    Bear().TeleportPlayer(p);
    // The short run lets physics report the new overlap and the handlers act on it.
    Seconds(0.1f);
  }
  // `n` rings in a row along +x from x 20, every collider switched on as a scene might hold them.
  static std::string Rings(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      if (i) out += ",";
      // Ring i stands at x 20 + 10 i. Boxes 2 units wide leave gaps of 8, so the bear is in one
      // ring at a time.
      out += R"({"name": "Ring )" + std::to_string(i) + R"(", "position": [)" + std::to_string(20 + 10 * i) +
             R"(, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
               {"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
    }
    return out;
  }
};

TEST_F(MissionObjectsTest, ACheckpointMovesTheRestartAboveItOnceAndAFallReturnsThere) {
  PlayWith(R"({"name": "Checkpoint", "position": [30, 0, 0], "rotation": [0, 180, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 3, 2], "center": [0, 1.5, 0]}, {"type": "Checkpoint"}],
      "children": [{"name": "Flag"}]},
    {"name": "Lava", "position": [-30, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4], "center": [0, 0.5, 0]}, {"type": "MissionDeathTrigger"}]})");
  MoveBear({30, 0.9f, 0});
  EXPECT_NEAR(Bear().startPos.x, 30, 1e-3f);
  EXPECT_NEAR(Bear().startPos.y, 1, 1e-3f);
  EXPECT_NEAR(Bear().startRot, 180, 0.5f);
  EXPECT_EQ(Path("Missions/Mission_0/Checkpoint/Flag"), nullptr) << "the marker goes";
  EXPECT_EQ(Component<eng::Collider>("Missions/Mission_0/Checkpoint"), nullptr) << "and its collider";
  // A second touch finds no collider.
  Bear().SetStartPos({0, 0.9f, 0}, 0);
  MoveBear({0, 0.9f, 10});
  MoveBear({30, 0.9f, 0});
  EXPECT_NEAR(Bear().startPos.x, 0, 1e-3f);

  Bear().SetStartPos({30, 1, 0}, 180);
  const int hearts = HealthManager::instance->GetHealth();
  MoveBear({-30, 0.9f, 0});
  Seconds(1.5f);
  EXPECT_NEAR(Bear().transform().position().x, 30, 0.1f) << "back above the checkpoint";
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1);
}

TEST_F(MissionObjectsTest, AFallDuringARunningWipeCostsNoSecondHeart) {
  PlayWith(R"({"name": "Lava", "position": [-30, 0, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4], "center": [0, 0.5, 0]}, {"type": "MissionDeathTrigger"}]})");
  const int hearts = HealthManager::instance->GetHealth();
  auto* lava = Component<MissionDeathTrigger>("Missions/Mission_0/Lava");
  ASSERT_NE(lava, nullptr);
  // The handler is called three times during one wipe: at the start, again at once, and 0.3 s in.
  // The repeats have to see that a teleport is running and take nothing.
  lava->OnTriggerEnter(BearCollider());
  ASSERT_TRUE(TeleportManager::Instance()->IsTeleporting());
  lava->OnTriggerEnter(BearCollider());
  Seconds(0.3f);
  lava->OnTriggerEnter(BearCollider());
  Seconds(2.0f);
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1);
  EXPECT_FALSE(TeleportManager::Instance()->IsTeleporting());
}

TEST_F(MissionObjectsTest, StandingOnABarrierWaitsWhilePausingIsBarredThenSendsTheBearBack) {
  PlayWith(R"({"name": "Barrier", "components": [{"type": "VirtualBarrier"}], "children": [
      {"name": "Red", "position": [20, 0.25, 0], "components": [{"type": "BoxCollider", "size": [4, 0.5, 4]}]}]})");
  GameManager::canPause = false;
  MoveBear({20, 1.5f, 0});
  Seconds(0.5f);
  EXPECT_FALSE(Bear().IsFrozen()) << "pausing barred: nothing yet";
  // Nothing moves here. The bear is already standing on the barrier, so the barrier has to act on
  // lasting contact and not just on the first touch.
  GameManager::canPause = true;
  Seconds(0.1f);
  EXPECT_TRUE(Bear().IsFrozen());
  // Read after the freeze began and still one too high, so the heart is taken later in the wait,
  // not at the first contact.
  const int hearts = HealthManager::instance->GetHealth();
  Seconds(2.2f);
  EXPECT_FALSE(Bear().IsFrozen());
  EXPECT_NEAR(Bear().transform().position().x, 10, 0.1f) << "back at the mission's start";
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1) << "one heart, not one per step";
}

TEST_F(MissionObjectsTest, TheRingCourseArmsOnlyItsNextRingAndWinsPastTheLast) {
  PlayWith(R"({"name": "Rings", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PlaneRings", "activeMaterial": {"color": "#ffd23f"}, "inactiveMaterial": {"color": "#808080"},
       "walkableArea": {"center": [0, 0, 0], "size": [200, 40, 200]}}], "children": [)" + Rings(3) + "]}");
  auto* course = Component<PlaneRings>("Missions/Mission_0/Rings");
  ASSERT_NE(course, nullptr);
  EXPECT_TRUE(course->IsArmed(0));
  EXPECT_FALSE(course->IsArmed(1)) << "the scene's other rings are switched off on the first frame";
  EXPECT_FALSE(course->IsArmed(2));
  MoveBear({20, 0.9f, 0});
  EXPECT_EQ(course->currentRing, 1);
  EXPECT_NEAR(course->lastBoost.y, 90, 0.01f) << "towards the next ring, along +x";
  // Skips ring 1 at x 30 and enters ring 2 at x 40, whose collider is off until ring 1 is passed.
  MoveBear({40, 0.9f, 0});
  EXPECT_EQ(course->currentRing, 1) << "ring 2 out of turn does nothing";
  MoveBear({30, 0.9f, 0});
  MoveBear({40, 0.9f, 0});
  EXPECT_TRUE(Controller()->success);
}

TEST_F(MissionObjectsTest, LandingOutsideTheWalkableAreaSendsTheBearBackAndRearmsTheCourse) {
  // The area reaches from 7 to 13 in x and from 2 to 8 in z: the start at x 10, z 5 is inside, x
  // 60 far outside.
  PlayWith(R"({"name": "Rings", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PlaneRings", "walkableArea": {"center": [10, 0, 5], "size": [6, 6, 6]}}], "children": [)" + Rings(3) + "]}");
  auto* course = Component<PlaneRings>("Missions/Mission_0/Rings");
  MoveBear({20, 0.9f, 0});
  ASSERT_EQ(course->currentRing, 1);
  const int hearts = HealthManager::instance->GetHealth();
  MoveBear({60, 0.9f, 0});
  Seconds(1.5f);
  EXPECT_EQ(course->currentRing, 0);
  EXPECT_TRUE(course->IsArmed(0));
  EXPECT_FALSE(course->IsArmed(1));
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1);
  EXPECT_NEAR(Bear().transform().position().x, 10, 0.1f);
}

// Yaw is measured from +z towards +x, and a positive pitch points down. Raw angles of -90 and -45
// come out as 270 and 315.
TEST(RingCourseTest, BoostAnglesAreEachBroughtIntoZeroTo360) {
  struct Case {
    eng::Vec3 d;
    float pitch, yaw;
  } cases[] = {{{0, 0, 1}, 0, 0}, {{1, 0, 0}, 0, 90}, {{-1, 0, 0}, 0, 270}, {{0, -1, 1}, 45, 0}, {{0, 1, 1}, 315, 0},
               {{0, 0, -1}, 0, 180}};
  for (const auto& c : cases) {
    const eng::Vec2 a = PlaneRings::BoostAngles(c.d);
    EXPECT_NEAR(a.x, c.pitch, 0.01f);
    EXPECT_NEAR(a.y, c.yaw, 0.01f);
  }
}

TEST_F(MissionObjectsTest, TheRaceIsOneLapWonBelowSeventySecondsAndLostAt72Point5) {
  struct Case {
    float finish;
    bool won;
  } cases[] = {{69.9f, true}, {70.0f, false}};
  for (const auto& c : cases) {
    PlayWith(R"({"name": "Race", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "RaceRings"}], "children": [)" + Rings(3) + "]}");
    auto* race = Component<RaceRings>("Missions/Mission_0/Race");
    TimerManager& timer = *TimerManager::instance;
    EXPECT_FALSE(timer.autoStart);
    // The handler goes by the ring whose turn it is, so three calls pass rings 0, 1 and 2 without
    // moving the bear. Ring 0 is then armed again, and the fourth call below crosses the finish.
    for (int i = 0; i < 3; ++i) race->OnTriggerEnter(BearCollider());
    EXPECT_TRUE(timer.IsTimerStarted()) << "ring 0 starts the clock";
    EXPECT_TRUE(race->lastRing);
    EXPECT_TRUE(race->IsArmed(0)) << "ring 0 is the finish line";
    timer.SetTimer(c.finish);
    race->OnTriggerEnter(BearCollider());
    EXPECT_EQ(Controller()->success, c.won) << c.finish;
    rt.reset();
  }
  // No ring is passed here, so the time alone has to fail the race.
  PlayWith(R"({"name": "Race", "components": [{"type": "RaceRings"}], "children": [)" + Rings(2) + "]}");
  TimerManager::instance->SetTimer(72.5f);
  Seconds(0.5f);
  EXPECT_TRUE(Controller()->failed);
}

TEST(RaceTest, VererezizShrinksAwayAsTheBearComesClose) {
  // The values fit the distance squared over 4, capped at 4: 2 gives 1, 4 gives 4, and 12 would
  // give 36. The first pair is spelled out because the loop needs it to deduce the element type.
  for (auto [d, s] : {std::pair{0.0f, 0.0f}, {2.0f, 1.0f}, {4.0f, 4.0f}, {12.0f, 4.0f}}) EXPECT_FLOAT_EQ(RaceRings::GiverScale(d), s) << d;
}

TEST_F(MissionObjectsTest, TheEggHuntKeepsThreeEggsTakesOnlyNearOnesAndOpensVererezizWithTheThird) {
  std::string eggs;
  for (int i = 0; i < 7; ++i)
    eggs += std::string(i ? "," : "") + R"({"name": "Egg )" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(-30 + 10 * i) + R"(, 0.6, -20], "components": [{"type": "SphereCollider", "isTrigger": true}]})";
  PlayWith(R"({"name": "Follow", "children": [{"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false}]},
      {"name": "Giver", "position": [0, 0, 30], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "VererezizTrigger"}]},
      {"name": "Eggs", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "EggHunt", "followEggs": "Missions/Mission_0/Follow", "vererezizTrigger": "Missions/Mission_0/Giver#BoxCollider"}],
       "children": [)" + eggs + "]}");
  eng::Object* holder = Path("Missions/Mission_0/Eggs");
  ASSERT_EQ(holder->childCount(), 3) << "three of seven stay";
  auto* hunt = holder->GetComponent<EggHunt>();
  EXPECT_FLOAT_EQ(TimerManager::instance->GetTimer(), 300);
  EXPECT_TRUE(TimerManager::instance->countDown);
  auto* giver = Component<eng::Collider>("Missions/Mission_0/Giver");
  EXPECT_FALSE(giver->enabled());

  // Taken from the holder instead of by name, since the test does not assume which three eggs
  // remain.
  const eng::Vec3 egg = holder->child(0)->transform().position();
  MoveBear(egg + eng::Vec3(3.3f, 0.3f, 0));
  hunt->OnTriggerEnter(BearCollider());
  EXPECT_EQ(hunt->eggCount, 0) << "3.3 units away is too far";
  // Even with the 0.3 in height, the distances are about 3.31 and 3.01, so the reach lies between
  // them.
  MoveBear(egg + eng::Vec3(3.0f, 0.3f, 0));
  hunt->OnTriggerEnter(BearCollider());
  EXPECT_EQ(hunt->eggCount, 1);
  EXPECT_TRUE(Active("Missions/Mission_0/Follow/A"));
  for (int i = 0; i < 2; ++i) {
    // Looked up afresh on each turn, so the bear goes to an egg the holder still has.
    MoveBear(holder->child(holder->childCount() - 1)->transform().position() + eng::Vec3(0, 0.3f, 0));
    hunt->OnTriggerEnter(BearCollider());
  }
  EXPECT_EQ(hunt->eggCount, 3);
  EXPECT_TRUE(giver->enabled());
  MoveBear({0, 0.9f, 30});
  EXPECT_TRUE(Controller()->success);
}

// The slot is the index minus the offset, wrapped into 0 to size - 1. With size 4, 1 - 6 is -5,
// and adding the size once gives -1; it takes a second turn to reach slot 3.
TEST(EggHuntTest, TheHistorySlotWrapsForAnyHistorySize) {
  EggHunt hunt;
  struct Case {
    int size, index, offset, slot;
  } cases[] = {{16, 0, 2, 14}, {16, 5, 2, 3}, {4, 1, 6, 3}, {5, 0, 6, 4}, {1, 0, 6, 0}};
  for (const auto& c : cases) {
    hunt.historySize = c.size;
    hunt.historyIndex = c.index;
    EXPECT_EQ(hunt.HistorySlot(c.offset), c.slot) << c.size << " " << c.index << " " << c.offset;
  }
}

TEST(FloodTest, TheDrownMeterRisesInTheWaterRecoversOnDryGroundAndStopsAtZero) {
  Flooding f;
  f.UpdateDrowning(1, true, false);
  EXPECT_FALSE(f.playerSafe) << "entering the water";
  // The meter moves by the state held before the call, and the state changes after it. The first
  // second in the water therefore adds nothing, the second adds 0.75, and the 0.1 s that ends on
  // dry ground still adds 0.075.
  f.UpdateDrowning(1, true, false);
  EXPECT_FLOAT_EQ(f.drownAmount, 0.75f) << "1.5 x 0.5 a second";
  f.UpdateDrowning(0.1f, false, true);
  EXPECT_TRUE(f.playerSafe) << "grounded out of the water";
  EXPECT_FLOAT_EQ(f.drownAmount, 0.825f);
  f.UpdateDrowning(1, false, true);
  // Recovery is 0.5 a second: 0.825 falls to 0.325, and the next second would reach -0.175 without
  // the stop at zero.
  EXPECT_FLOAT_EQ(f.drownAmount, 0.325f);
  f.UpdateDrowning(1, false, true);
  EXPECT_FLOAT_EQ(f.drownAmount, 0) << "never below empty";
  // A sine is at its lowest and highest at these two angles, so the rate swings between 0.15 and
  // 0.45.
  EXPECT_NEAR(Flooding::RiseRate(-3.14159265 / 2), 0.15f, 1e-5f);
  EXPECT_NEAR(Flooding::RiseRate(3.14159265 / 2), 0.45f, 1e-5f);
}

TEST_F(MissionObjectsTest, TheFloodStopsAtItsHeightAndLiftsOnlyTheCratesItReaches) {
  PlayWith(R"({"name": "Water", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "WaterController"}]},
      {"name": "Crates", "children": [{"name": "Low", "position": [5, 0.5, 5]}, {"name": "High", "position": [8, 25, 8]}]},
      {"name": "Flood", "components": [{"type": "Flooding", "waterHeight": 19.3, "waterObject": "Missions/Mission_0/Water#WaterController",
        "cratesHolder": "Missions/Mission_0/Crates"}]})");
  auto* flood = Component<Flooding>("Missions/Mission_0/Flood");
  EXPECT_FALSE(flood->started) << "not while the introduction runs";
  flood->started = true;  // as once the bear has moved
  // From 19.3 to 19.5 is 0.2 units. Even at the slowest rate of 0.15 a second that takes 1.33 s,
  // so 2 s is enough.
  Seconds(2);
  EXPECT_FLOAT_EQ(flood->waterHeight, 19.5f);
  EXPECT_NEAR(Path("Missions/Mission_0/Water")->transform().localPosition().y, 19.5f, 1e-4f);
  EXPECT_NEAR(Path("Missions/Mission_0/Crates/Low")->transform().position().y, 19.5f, 0.21f) << "floats on the water";
  EXPECT_FLOAT_EQ(Path("Missions/Mission_0/Crates/High")->transform().position().y, 25) << "above the water: still";
}

TEST_F(MissionObjectsTest, LightningTrailsJumpAroundTheBearInsideTheRoom) {
  PlayWith(R"({"name": "Trails", "children": [{"name": "T1"}, {"name": "T2"}, {"name": "T3"}, {"name": "T4"}]},
      {"name": "Electricity", "components": [{"type": "ElectricWater", "trails": "Missions/Mission_0/Trails"}]})");
  // The room runs from 15 to 135 and a jump from 20 below to 19 above the bear. At 0 that leaves
  // 15 to 19, at 130 it leaves 110 to 135, and at x 60 the range of 40 to 79 is not cut.
  for (const eng::Vec3& at : {eng::Vec3(0, 0.9f, 0), eng::Vec3(130, 0.9f, 130), eng::Vec3(60, 0.9f, 70)}) {
    MoveBear(at);
    for (int frame = 0; frame < 20; ++frame) {
      Frames(1, kDt);
      for (int i = 0; i < 4; ++i) {
        const eng::Transform& t = Path("Missions/Mission_0/Trails")->child(i)->transform();
        const eng::Vec3 p = t.position();
        EXPECT_GE(p.x, std::max(15.0f, at.x - 20) - 1e-3f);
        EXPECT_LE(p.x, std::min(135.0f, at.x + 19) + 1e-3f);
        EXPECT_GE(p.z, std::max(15.0f, at.z - 20) - 1e-3f);
        EXPECT_LE(p.z, std::min(135.0f, at.z + 19) + 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 19.6f);
        const float yaw = t.eulerAngles().y;
        EXPECT_NEAR(yaw, std::round(yaw), 0.01f) << "whole degrees";
      }
    }
  }
}

TEST_F(MissionObjectsTest, MissionObjectsStayOnlyWhileAMissionRunsInTheLevel) {
  const std::string objects = R"({"name": "Ramp", "components": [{"type": "MissionObject"}]},
      {"name": "Old Bridge"}, {"name": "Clearer", "components": [{"type": "DestroyOnStart", "objectsToDestroy": ["Old Bridge"]}]})";
  Level("level_1", Missions(0), objects);
  PlayMission("level_1", 0);
  ASSERT_NE(Path("Ramp"), nullptr);
  EXPECT_EQ(Component<MissionObject>("Ramp"), nullptr) << "only the component goes";
  EXPECT_EQ(Path("Old Bridge"), nullptr);
  rt.reset();
  Level("level_1", Missions(0), objects);
  // Mission 4 belongs to level 4, so level 1 counts as having no mission and the ramp is removed
  // whole.
  PlayMission("level_1", 4);
  EXPECT_EQ(Path("Ramp"), nullptr) << "no mission of this level: the object goes";
}

}  // namespace
}  // namespace twk::test
