// The hive's moving props: the factory's conveyor of parts, the river's drifting rafts and the
// gears rolling down the slope; what each makes and how it times its clips, and the settings that
// would make it pile up, divide by zero or find nothing to animate.
#include "engine/anim/animator.h"
#include "game/hive/hive_factory_parts_generator.h"
#include "game/hive/hive_river_platforms.h"
#include "game/hive/hive_slope_gears.h"
#include "game/level/platforms/spline_platform.h"
#include "tests/game/hive/hive_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace twk::test {
namespace {

// Runs the conveyor, the gears and the river in scenes of their own and compares clip times,
// speeds and raft offsets with values worked out in advance. SetUp writes the clips and templates
// first, because the scenes name them; Factory, Slope or River then writes a scene and plays it.
// Play already runs 1.6 s, so the expected values count that time in. Tests with a table of cases
// call TearDown and SetUp after a case, so that the next begins with a new scene.
class HivePropsTest : public HiveSceneTest {
 protected:
  void SetUp() override {
    HiveSceneTest::SetUp();
    // z goes from 0 to 10 in 10 s, so a part's local z equals its clip time and one can be checked
    // against the other.
    assets.Write("anim/clips/test_ride.json",
                 R"({"length": 10, "loop": true, "curves": [{"path": "", "property": "localPosition.z", "keys": [[0, 0], [10, 10]]}]})");
    // This clip doesn't loop, so a gear that keeps rolling must have been restarted. It moves the
    // child Wheel and leaves the gear's own position free for its lane.
    assets.Write("anim/clips/test_roll.json",
                 R"({"length": 4, "curves": [{"path": "Wheel", "property": "localPosition.z", "keys": [[0, 0], [4, -12]]}]})");
    assets.Write("templates/Test Part.json",
                 R"({"name": "Test Part", "components": [{"type": "ClipPlayer", "clip": "test_ride"}]})");
    // Has neither a clip player nor a spline platform, so it serves as the unusable template for
    // the conveyor and the river alike.
    assets.Write("templates/Test Box.json", R"({"name": "Test Box"})");
    assets.Write("templates/Still Raft.json", R"({"name": "Still Raft", "components": [{"type": "SplinePlatform", "speed": 0}]})");
  }

  // A generator with `parts` parts already placed under it.
  void Factory(const std::string& fields, int parts = 0) {
    std::string children;
    for (int i = 0; i < parts; ++i)
      children += std::string(i ? "," : "") + R"({"name": "Placed )" + std::to_string(i) +
                  R"(", "components": [{"type": "ClipPlayer", "clip": "test_ride"}]})";
    Play(Scene("hive", R"({"name": "Parts", "position": [3, 0, 0], "components": [{"type": "HiveFactoryPartsGenerator", )" +
                           fields + R"(}], "children": [)" + children + "]}"));
  }
  // `gears` gears under a slope with the given count.
  void Slope(int gearCount, int gears, bool active = true) {
    std::string children;
    for (int i = 0; i < gears; ++i)
      children += std::string(i ? "," : "") + R"({"name": "Gear )" + std::to_string(i) +
                  R"(", "components": [{"type": "ClipPlayer", "clip": "test_roll", "playAutomatically": false}],
                     "children": [{"name": "Wheel"}]})";
    // With `active` false the slope loads switched off, so a test can turn it on itself and read
    // the clips one frame later, near their starting times.
    Play(Scene("hive", std::string(R"({"name": "Gears", "active": )") + (active ? "true" : "false") + R"(, "components": [{"type": "HiveSlopeGears", "gearCount": )" + std::to_string(gearCount) +
                           R"(}], "children": [)" + children + "]}"));
  }
  // A straight river 64 long and its rafts' source.
  void River(const std::string& fields) {
    Play(Scene("hive", R"({"name": "Floating Platforms Path", "components": [{"type": "BezierPath",
                            "path": {"points": [[0, 0, 0], [0, 0, 64]], "mode": "linear"}}]},
                          {"name": "River", "components": [{"type": "HiveRiverPlatforms",
                            "path": "Floating Platforms Path#BezierPath", )" +
                           fields + "}]}"));
  }
  // Scene() writes the file; Play() takes the name back.
  std::string Scene(const std::string& name, const std::string& extra) {
    // The qualified name is needed, since a plain Scene call would find this function again and
    // recurse without end.
    GameSceneTest::Scene(name, extra);
    return name;
  }

  std::vector<SplinePlatform*> Rafts() const { return rt->FindObjectsOfType<SplinePlatform>(); }
  std::vector<float> RaftOffsets() const {
    std::vector<float> out;
    for (SplinePlatform* p : Rafts()) out.push_back(p->pathOffset);
    // Sorted so that the front is the raft nearest the start and index k can be compared with the
    // k-th place along the river.
    std::sort(out.begin(), out.end());
    return out;
  }
  eng::ClipPlayer& Clip(const std::string& path) const { return *Get<eng::ClipPlayer>(path); }
};

// ---- the conveyor of parts ----------------------------------------------------------------------

TEST_F(HivePropsTest, TheConveyorCarriesItsPartsOneSecondApartAtAThirdOfTheClipsSpeedReusingPlacedOnes) {
  Factory(R"("clipLength": 10, "partPrefab": "Test Part")", 2);
  eng::Object* parts = Path("Parts");
  ASSERT_EQ(parts->childCount(), 10) << "two placed parts and eight made";
  EXPECT_EQ(parts->child(0)->name(), "Placed 0");
  EXPECT_EQ(parts->child(1)->name(), "Placed 1");
  const float elapsed = 1.6f;  // Play() runs the scene this long after it loaded
  for (int i = 0; i < 10; ++i) {
    const eng::ClipPlayer* c = parts->child(i)->GetComponent<eng::ClipPlayer>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isPlaying()) << i;
    EXPECT_FLOAT_EQ(c->speed(), 1.0f / 3.0f) << i;
    // At a third of the speed, 1.6 s of play moves a clip on by 0.53 s, so part 2 stands near 2.53
    // s. Part 9 is near 9.53 s, still short of the loop at 10.
    EXPECT_NEAR(c->time(), i + elapsed / 3, 0.05f) << "part " << i;
    EXPECT_NEAR(parts->child(i)->transform().localPosition().z, c->time(), 0.05f) << "the clip moves part " << i;
  }
  EXPECT_NEAR(parts->child(0)->transform().position().x, 3, 1e-4f) << "made at the generator";

  // Enabled again: the same parts, their spacing restored.
  parts->SetActive(false);
  Frames(1, kDt);
  parts->SetActive(true);
  EXPECT_EQ(parts->childCount(), 10);
  // No frame has run since the parts were switched on, so the clip stands at exactly 1 s and not
  // where it was when they were switched off.
  EXPECT_FLOAT_EQ(Clip("Parts/Placed 1").time(), 1);
}

TEST_F(HivePropsTest, AConveyorWithoutATemplateOrClipsLogsAndKeepsWhatItHas) {
  // Without a template the placed part is still slowed to a third. A template without a clip
  // player still gives three parts for a 3 s clip. A negative length leaves the placed part at
  // speed 1.
  struct Case {
    const char* fields;
    int placed, expected;
    const char* log;
    float placedSpeed;
  } cases[] = {
      {R"("clipLength": 4, "partPrefab": "")", 1, 1, "no part template", 1.0f / 3},
      {R"("clipLength": 4, "partPrefab": "No Such Part")", 1, 1, "no part template", 1.0f / 3},
      {R"("clipLength": 3, "partPrefab": "Test Box")", 0, 3, "has no clip player", 0},
      {R"("clipLength": -2, "partPrefab": "Test Part")", 1, 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LogCapture log;
    Factory(c.fields, c.placed);
    EXPECT_EQ(Path("Parts")->childCount(), c.expected);
    if (*c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
    if (c.placed) {
      EXPECT_FLOAT_EQ(Clip("Parts/Placed 0").speed(), c.placedSpeed);
    }
    TearDown();
    SetUp();
  }
}

// ---- the rolling gears --------------------------------------------------------------------------

TEST_F(HivePropsTest, SixGearsStartTwoThirdsOfASecondApartInFiveLanesAndEachRollsAgainEveryFourSeconds) {
  Slope(6, 6);
  struct Restart {
    int gear;
    double at;
  };
  std::vector<Restart> restarts;
  // -1 marks a gear not yet seen, which keeps the first frame from counting as a restart.
  std::vector<float> last(6, -1);
  std::vector<bool> wasPlaying(6, false);
  std::set<float> lanes;
  double now = 0;
  // 13 s at one restart per 4/6 s gives about 19 restarts, enough for the 12 asked for below,
  // which are two full rounds of six gears.
  for (int frame = 0; frame < 60 * 13; ++frame) {
    Frames(1, kDt);
    now += kDt;
    for (int i = 0; i < 6; ++i) {
      const eng::ClipPlayer& c = Clip("Gears/Gear " + std::to_string(i));
      // A restart: playing again after the clip ended, or back at its start while playing.
      if (last[i] >= 0 && c.isPlaying() && (!wasPlaying[i] || c.time() + 1e-4f < last[i])) restarts.push_back({i, now});
      last[i] = c.time();
      wasPlaying[i] = c.isPlaying();
      lanes.insert(Path("Gears/Gear " + std::to_string(i))->transform().localPosition().x);
    }
  }
  for (float x : lanes) EXPECT_TRUE(x == -4 || x == -2 || x == 0 || x == 2 || x == 4) << x;
  EXPECT_GE(lanes.size(), 4u) << "the lanes are picked at random";
  // Consecutive restarts 4/6 s apart, in gear order, each gear every 4 s.
  ASSERT_GE(restarts.size(), 12u);
  for (std::size_t k = 1; k < restarts.size(); ++k) {
    EXPECT_EQ(restarts[k].gear, (restarts[k - 1].gear + 1) % 6);
    EXPECT_NEAR(restarts[k].at - restarts[k - 1].at, 4.0 / 6.0, 0.04);
  }
  for (std::size_t k = 6; k < restarts.size(); ++k) EXPECT_NEAR(restarts[k].at - restarts[k - 6].at, 4.0, 0.04);
}

TEST_F(HivePropsTest, TheGearsClipsAreSpreadByTheRealGapAndAZeroCountRollsNothing) {
  // The gap is 4 s divided by the set count, not by the gears present: a count of 6 with two gears
  // still gives 4/6 s. The smaller of the two numbers rolls, so a count of 3 with six gears rolls
  // three.
  struct Case {
    int gearCount, gears, rolling;
    float gap;
  } cases[] = {
      {6, 6, 6, 4.0f / 6}, {3, 6, 3, 4.0f / 3}, {6, 2, 2, 4.0f / 6}, {5, 5, 5, 0.8f}, {0, 3, 0, 0}, {-1, 3, 0, 0}, {5, 0, 0, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gearCount << " of " << c.gears);
    LogCapture log;
    Slope(c.gearCount, c.gears, false);
    HiveSlopeGears* slope = Get<HiveSlopeGears>("Gears");
    EXPECT_EQ(slope->RollingGears(), c.rolling);
    EXPECT_FLOAT_EQ(slope->Gap(), c.gap);
    Path("Gears")->SetActive(true);
    Frames(1, kDt);
    // Gear 0 was restarted at once; gear i runs from gap * i; the gears beyond the count stay.
    for (int i = 0; i < c.gears; ++i) {
      const eng::ClipPlayer& clip = Clip("Gears/Gear " + std::to_string(i));
      if (i >= c.rolling) {
        EXPECT_FALSE(clip.isPlaying()) << "gear " << i << " is beyond the count";
        continue;
      }
      EXPECT_TRUE(clip.isPlaying()) << i;
      // With a count of 6, gear 5 begins 5 * 4/6 = 3.33 s into its clip, which is still inside the
      // clip's 4 s.
      EXPECT_NEAR(clip.time(), i == 0 ? 0.0f : c.gap * i, 2 * kDt) << "gear " << i;
    }
    if (c.gearCount <= 0) {
      EXPECT_TRUE(log.Contains("no gears roll"));
    }
    Frames(60, kDt);  // and nothing divides or spins without gears
    TearDown();
    SetUp();
  }
}

// ---- the river ----------------------------------------------------------------------------------

TEST_F(HivePropsTest, TheRiverStartsFullAndLaunchesARaftEverySpawnDelayWithoutDoublingTheFirst) {
  River(R"("spawnDelay": 2, "platformPrefab": "Floating Platform")");
  // Filled at its first frame at 0, 4, ... 60 (below 64 - 2), then moved 1.6 s at 2 u/s; the
  // first launch falls due at 2 s.
  std::vector<float> offsets = RaftOffsets();
  // At 2 units per second and a 2 s delay the rafts lie 4 apart, so 64 units hold 16 of them. The
  // last has gone from 60 to 63.2 and is still on the path.
  ASSERT_EQ(offsets.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(offsets[k], 4 * k + 3.2f, 0.1f) << k;
  for (SplinePlatform* p : Rafts()) {
    const eng::Vec3 o = p->positionOffset;
    EXPECT_TRUE(o.x >= -5 && o.x <= 5 && o.x == std::floor(o.x)) << o.x;
    EXPECT_TRUE(o.y == 0.5f || o.y == 1.5f || o.y == 2.5f || o.y == 3.5f) << o.y;
    EXPECT_EQ(o.z, 0);
    EXPECT_TRUE(p->rotationOffset >= 0 && p->rotationOffset < 360 && p->rotationOffset == std::floor(p->rotationOffset));
  }
  Seconds(0.5f);  // 2.1 s: one launch, and the last raft gone past the end
  offsets = RaftOffsets();
  // The count stays at 16 because one raft leaves as another comes: the last would be at 64.2,
  // past the end at 64, while the new one has reached about 0.2.
  ASSERT_EQ(offsets.size(), 16u);
  EXPECT_LT(offsets.front(), 0.3f) << "a new raft at the start";
  EXPECT_NEAR(offsets[1], 4.2f, 0.1f) << "the raft filled in at 0, not a second one beside it";

  // Enabled again, the river waits a whole delay before the next launch.
  Path("River")->SetActive(false);
  Seconds(1.5f);
  Path("River")->SetActive(true);
  const std::size_t before = Rafts().size();
  Seconds(1.9f);
  // At 2 units per second a raft launched in the last half second would still be below 1.
  EXPECT_EQ(RaftOffsets().front() > 1, true) << "no launch before the delay";
  Seconds(0.2f);
  EXPECT_LT(RaftOffsets().front(), 0.3f);
  // In these 2.1 s the rafts move at most 4.2 units, so up to two may pass the end while one is
  // launched, a net loss of one.
  EXPECT_GE(Rafts().size(), before - 1);
}

TEST_F(HivePropsTest, ARiverThatCannotFlowMakesNoRaftsInsteadOfPilingThemUp) {
  // A delay or a speed of 0 gives a spacing of 0, so filling the river would never get past its
  // start. The last two cases have no raft to launch: one template doesn't exist, the other has no
  // SplinePlatform.
  struct Case {
    const char* fields;
  } cases[] = {
      {R"("spawnDelay": 0, "platformPrefab": "Floating Platform")"},
      {R"("spawnDelay": -1, "platformPrefab": "Floating Platform")"},
      {R"("spawnDelay": 2, "platformPrefab": "Still Raft")"},
      {R"("spawnDelay": 2, "platformPrefab": "No Such Raft")"},
      {R"("spawnDelay": 2, "platformPrefab": "Test Box")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LogCapture log;
    River(c.fields);
    Seconds(3);
    EXPECT_TRUE(Rafts().empty());
    EXPECT_TRUE(log.Contains("river stands still"));
    TearDown();
    SetUp();
  }
}

TEST_F(HivePropsTest, ARiverWithoutAPathLaunchesRaftsThatEndAtOnce) {
  Play(Scene("hive", R"({"name": "River", "components": [{"type": "HiveRiverPlatforms", "platformPrefab": "Floating Platform"}]})"));
  EXPECT_TRUE(Rafts().empty()) << "nothing to fill";
  Seconds(1);
  // One raft may be seen between its launch and its removal, so the limit is one and not zero.
  EXPECT_LE(Rafts().size(), 1u) << "a launched raft removes itself past its empty path";
}

}  // namespace
}  // namespace twk::test
