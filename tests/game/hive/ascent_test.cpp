// The bee-queen ascent: the camera's two-minute climb and its pace, the catch of a player who
// falls, the end event only for a living player, the queen's charge-charge-laser order and her
// choice of platform, and the nearest-platform search once platforms are gone.
#include "engine/core/runtime.h"
#include "game/core/health_manager.h"
#include "game/hive/bee_queen_fight.h"
#include "game/hive/hive_fight_camera.h"
#include "game/player/player_controller.h"
#include "tests/game/hive/hive_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace twk::test {
namespace {

// Puts the climbing camera, the queen and a set of platforms into a small JSON scene and steps it
// frame by frame, reading the results from public fields. AscentScene builds the scene and also
// plays it, so the platforms have to be passed in as text beforehand. The climb starts only when a
// test calls StartCircleAnimation; the nearest-platform test never does. The bear and the health
// manager are reached through their global instances, while the end events collect in the fixture
// itself.
class AscentTest : public HiveSceneTest {
 protected:
  // The camera's helix round the origin (radius 50, rising `height`), the queen on the axis, and
  // the platforms given as a JSON list body.
  void AscentScene(const std::string& platforms, float height = 20) {
    // The platforms text is spliced between the brackets of the holder's child list, so it must be
    // comma-separated objects without a trailing comma. A height of 0 makes the climb a flat
    // circle, which keeps a rising base out of tests about pace or attacks.
    Scene("hive", R"({"name": "Ascent Camera", "components": [{"type": "HiveFightCamera", "radius": 50, "height": )" +
                      std::to_string(height) + R"(, "beeQueen": "Queen#BeeQueenFight"}], "children": [{"name": "Target"}]},
      {"name": "Queen", "position": [0, 4, 0], "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "radius": 1.8, "height": 5},
        {"type": "BeeQueenFight", "fightCameraController": "Ascent Camera#HiveFightCamera", "platformsHolder": "Platforms",
         "laser": "Queen/Laser"}],
       "children": [{"name": "Model"}, {"name": "Laser"}]},
      {"name": "Platforms", "children": [)" + platforms + "]}");
    Play("hive");
    // Added after Play, once the component can be looked up, and before any StartCircleAnimation,
    // so no firing is missed.
    Camera().endAction.AddListener([this] { ends.push_back(rt->frameCount()); });
  }
  // std::to_string writes plain decimals without an exponent, which keeps even tiny coordinates
  // valid in the JSON. The name goes in unescaped.
  static std::string Platform(const std::string& name, const eng::Vec3& at) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + "]}";
  }
  // Twelve platforms round the axis at radius 12, at the player's height.
  static std::string Ring() {
    std::string s;
    // 0.5236 is a twelfth of a full turn in radians. P0 therefore stands at (0, 0, -12), P3 at
    // about (12, 0, 0) and P6 at about (0, 0, 12).
    for (int i = 0; i < 12; ++i)
      s += (i ? "," : "") + Platform("P" + std::to_string(i), {12 * std::sin(i * 0.5236f), 0, -12 * std::cos(i * 0.5236f)});
    return s;
  }

  HiveFightCamera& Camera() { return *Get<HiveFightCamera>("Ascent Camera"); }
  BeeQueenFight& Queen() { return *Get<BeeQueenFight>("Queen"); }
  PlayerController& Bear() { return *PlayerController::instance; }
  eng::Transform& CameraTarget() { return Path("Ascent Camera/Target")->transform(); }
  int PlatformsLeft() const {
    int n = 0;
    eng::Object* holder = Path("Platforms");
    // A platform marked for destruction can still be among the holder's children, so childCount
    // alone could count it as standing.
    for (int i = 0; i < holder->childCount(); ++i) n += holder->child(i)->destroying() ? 0 : 1;
    return n;
  }

  // The frame number of each firing of the end event; its size tells how often the event fired.
  std::vector<std::int64_t> ends;
};

TEST_F(AscentTest, AtPaceOneTheClimbTakesTwoMinutesAndEndsWithItsEventForALivingPlayer) {
  AscentScene(Ring(), 0);
  Bear().transform().setPosition({0, 0.9f, 0});  // on the axis: never ahead of the camera
  Camera().StartCircleAnimation();
  EXPECT_TRUE(Active("Queen"));
  EXPECT_TRUE(Active("Ascent Camera/Target"));
  const float dt = 0.05f;
  // 60 / 0.05 gives 1200 coarse frames, half of the climb at pace one. The next 59 s bring the
  // total to 119 s, just short of the end, and the last 2 s pass it.
  Frames(static_cast<int>(60 / dt), dt);
  EXPECT_NEAR(Camera().GetT(), 0.5f, 0.01f);
  EXPECT_NEAR(Camera().acceleration, 1, 1e-4f);
  EXPECT_TRUE(ends.empty());
  Frames(static_cast<int>(59 / dt), dt);
  EXPECT_TRUE(ends.empty()) << "not before two minutes";
  Frames(static_cast<int>(2 / dt), dt);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(Active("Queen"));
  EXPECT_FALSE(Active("Ascent Camera/Target"));
}

TEST_F(AscentTest, ADeadPlayerEndsTheClimbWithoutItsEvent) {
  AscentScene(Ring(), 0);
  Camera().StartCircleAnimation();
  Seconds(2);
  // One heart is left, so the single decrease below kills whatever the number of hearts at the
  // start.
  HealthManager::instance->SetHealth(1);
  HealthManager::instance->DecreaseHealth();
  ASSERT_TRUE(HealthManager::IsPlayerDead());
  Seconds(1);
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(Active("Queen"));
  // The progress is read after the death has been handled; an equal value a second later proves
  // that nothing advances it any more.
  const float t = Camera().GetT();
  Seconds(1);
  EXPECT_FLOAT_EQ(Camera().GetT(), t) << "the climb stopped";
}

TEST_F(AscentTest, RunningAheadOfTheCameraRaisesThePaceAndStayingBehindKeepsItAtOne) {
  struct Case {
    float lead, pace;
  } cases[] = {{-6, 1}, {0, 1}, {2.9f, 1}, {3, 1}, {5, 2}, {7, 3}};
  // Up to a lead of 3 the pace is 1, and the samples beyond it gain one half per unit: a lead of 5
  // gives 1 + (5 - 3) / 2 = 2, and 7 gives 3.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(HiveFightCamera::GoalPace(c.lead), c.pace) << c.lead;

  AscentScene(Ring(), 0);
  Camera().StartCircleAnimation();
  for (int f = 0; f < 180; ++f) {  // 3 s held 5 units ahead along the direction of travel
    const eng::Transform& cam = CameraTarget();
    // Placed anew before every frame because the camera target moves on; a bear left standing
    // would lose its lead.
    Bear().transform().setPosition(cam.position() + cam.right() * 5.0f);
    Frames(1, kDt);
  }
  // GoalPace(5) is 2, and the 180 frames are enough for the actual pace to come within 0.01 of it.
  EXPECT_NEAR(Camera().acceleration, 2, 0.01f);
  EXPECT_GT(Camera().GetT(), 2.5f / 120) << "more than 3 s of climb at pace 1";
}

TEST_F(AscentTest, AFallBelowTheRisingBaseCostsAHeartAndLandsTenAboveThePlatformAhead) {
  // At the start the camera stands at (0, 0, -50) looking along +z: the point ahead is 5 to its
  // right (+x) and 10 along its view, near "Ahead" rather than "Behind".
  AscentScene(Platform("Ahead", {5, 0, -40}) + "," + Platform("Behind", {-5, 0, -40}));
  Camera().StartCircleAnimation();
  Frames(2, kDt);
  const int hearts = HealthManager::instance->GetHealth();
  Bear().transform().setPosition({0, -10.5f, -30});
  // A single frame has to cover both the lost heart and the landing; further frames could move the
  // bear out of the tight tolerance.
  Frames(1, kDt);
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1);
  const eng::Vec3 at = Bear().transform().position();
  EXPECT_NEAR(at.x, 5, 0.01f);
  EXPECT_NEAR(at.y, 10, 0.01f);
  EXPECT_NEAR(at.z, -40, 0.01f);
}

TEST_F(AscentTest, WithEveryPlatformGoneAFallStillCostsAHeartButPlacesNothing) {
  AscentScene(Platform("Only", {0, 0, -40}));
  Camera().StartCircleAnimation();
  Frames(2, kDt);
  // Destroyed at once rather than at the end of a frame, because the searches that follow run
  // before another frame has passed.
  eng::World().DestroyImmediate(Path("Platforms/Only"));
  EXPECT_EQ(Queen().FindNearestPlatformIndex({0, 0, 0}), -1);
  EXPECT_EQ(Queen().GetNeareastPlatform({0, 0, 0}), nullptr);
  const int hearts = HealthManager::instance->GetHealth();
  Bear().transform().setPosition({0, -10.5f, -30});
  Frames(1, kDt);
  EXPECT_EQ(HealthManager::instance->GetHealth(), hearts - 1);
  EXPECT_NEAR(Bear().transform().position().y, -10.5f, 0.01f) << "left where it fell";
}

TEST_F(AscentTest, TheNearestPlatformIsTheClosestWithinTheLimitAndTheFirstOfEquals) {
  AscentScene(Platform("A", {0, 0, 10}) + "," + Platform("B", {0, 0, -10}) + "," + Platform("C", {0, 0, 4}) + "," +
              Platform("Far", {300, 0, 0}));
  struct Case {
    eng::Vec3 from;
    // Two rows are ties: from z = 7 both A and C are 3 away and A wins, from z = -3 both B and C
    // are 7 away and B wins. The last row is 500 from Far, which is already beyond the limit.
    int index;
  } cases[] = {{{0, 0, 9}, 0}, {{0, 0, -7}, 1}, {{0, 0, 7}, 0}, {{0, 0, 3}, 2}, {{300, 0, 10}, 3}, {{0, 0, -3}, 1},
               {{800, 0, 0}, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(Queen().FindNearestPlatformIndex(c.from), c.index) << c.from.x << " " << c.from.z;
}

// The attacks are recognised by their traces: a drop in the platform count is a charge, the laser
// object turning active is a sweep.
TEST_F(AscentTest, TheQueenChargesTwiceThenSweepsHerLaserAndDestroyedPlatformsStayGone) {
  AscentScene(Ring(), 0);
  Bear().transform().setPosition({0, 0.9f, -12});  // on P0
  Camera().StartCircleAnimation();
  std::vector<std::string> attacks;
  std::set<std::string> gone;
  int left = PlatformsLeft();
  bool laserOn = false;
  for (int f = 0; f < 60 * 18; ++f) {
    Frames(1, kDt);
    if (PlatformsLeft() < left) {
      attacks.push_back("charge");
      left = PlatformsLeft();
    }
    const bool on = Active("Queen/Laser");
    // Only the change from off to on counts, so a sweep lasting many frames is entered once.
    if (on && !laserOn) attacks.push_back("laser");
    laserOn = on;
  }
  ASSERT_GE(attacks.size(), 4u);
  attacks.resize(4);
  EXPECT_EQ(attacks, (std::vector<std::string>{"charge", "charge", "laser", "charge"}));
  // This count is exact, so it depends on the length of the loop: the 18 s must hold four attacks
  // and not a fifth.
  EXPECT_EQ(Queen().attackCount, 4);
  // Three of the four attacks were charges. childCount is used here instead of PlatformsLeft to
  // show that the objects have really left the holder.
  EXPECT_EQ(Path("Platforms")->childCount(), 12 - 3) << "three platforms destroyed for good";
  EXPECT_EQ(Path("Platforms/P0"), nullptr) << "the standing player's own platform goes first";
}

TEST_F(AscentTest, ARunningPlayerIsTargetedAtThePlatformAboutASecondAhead) {
  AscentScene(Ring(), 0);
  Camera().StartCircleAnimation();
  // On P0, moving toward P3 at the speed that reaches it in a second.
  const eng::Vec3 p0 = Path("Platforms/P0")->transform().position();
  const eng::Vec3 p3 = Path("Platforms/P3")->transform().position();
  for (int f = 0; f < 60 * 5 && PlatformsLeft() == 12; ++f) {
    // The bear is put back each frame, so only dir tells of its running. dir is about (12, 0, 12),
    // a speed of 17 that covers the way from P0 to P3 in one second.
    Bear().transform().setPosition(p0 + eng::Vec3(0, 0.9f, 0));
    Bear().dir = p3 - p0;
    Frames(1, kDt);
  }
  EXPECT_EQ(PlatformsLeft(), 11);
  EXPECT_NE(Path("Platforms/P0"), nullptr);
  EXPECT_EQ(Path("Platforms/P3"), nullptr);
}

}  // namespace
}  // namespace twk::test
