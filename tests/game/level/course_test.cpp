// The training course of "level_1" as authored: it loads, its platforms run, and its shapes act
// on a plain capsule character as the course means them to.
#include "engine/core/object.h"
#include "engine/platform/resources.h"
#include "game/level/platforms/spline_platform.h"
#include "level_fixture.h"

#include <string>

using namespace eng;

namespace {

// Checks the authored scene by loading it anew for each test and looking objects up by name or by
// path under the course root. SetUp calls RuntimeTest::SetUp instead of the LevelTest one, because
// that one calls Start at once and here the asset root is set first; the FastMath::Init it would
// have done is repeated. The tests then advance in steps of 0.02 s and compare positions, tags and
// layers.
class CourseTest : public twk::test::LevelTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    Start(true);
    FastMath::Init();
    rt->LoadSceneNow("level_1");
  }
  Object* Course(const std::string& path) { return rt->FindPath("Training Course/" + path); }
};

TEST_F(CourseTest, EveryPlatformKindRuns) {
  const char* kinds[] = {"Shuttle Platform", "Lift Platform", "Rotating Platform", "Train Car", "Floating Platform 1",
                         "Animated Platform", "Z Shuttle"};
  Steps(1);
  std::vector<std::pair<Object*, Vec3>> start;
  for (const char* k : kinds) {
    Object* o = rt->Find(k);
    ASSERT_NE(o, nullptr) << k;
    EXPECT_EQ(o->layer(), 9) << k;
    start.emplace_back(o, o->transform().position());
  }
  // Two seconds at 0.02 s a step, measured from the positions taken after the first step.
  Steps(100);
  for (auto& [o, p] : start) {
    // The lift is therefore checked for presence and layer only, the rotating platform by its
    // angle below.
    if (o->name() == "Lift Platform" || o->name() == "Rotating Platform") continue;  // waits / turns
    EXPECT_GT(glm::length(o->transform().position() - p), 0.5f) << o->name();
  }
  EXPECT_GT(Angle(rt->Find("Rotating Platform")->transform().rotation(), kQuatIdentity), 10.0f);
  EXPECT_GT(rt->Find("Floating Platform 1")->GetComponent<SplinePlatform>()->limit, 40.0f);
}

TEST_F(CourseTest, TaggedShapesCarryTheirTags) {
  EXPECT_EQ(Course("Ledges/Ledge No Grab")->tag(), "NoLedgeGrab");
  EXPECT_EQ(Course("Walls/Wall No Knockback")->tag(), "NoKnockback");
  EXPECT_EQ(Course("Ledges/Ledge")->tag(), "Untagged");
  EXPECT_EQ(Course("Surfaces/Ice")->tag(), "Ice");
  EXPECT_EQ(Course("Surfaces/Honey")->tag(), "Honey");
}

TEST_F(CourseTest, TheSlopeHoldsAWalkerTheSteepOneDoesNot) {
  // Dropped onto the middle of each ramp, with the motor's default 60 degree limit.
  auto* gentle = Walker(Vec3(46, 3.2f, -4.2f), "Untagged");
  auto* steep = Walker(Vec3(52, 4.5f, -6.5f), "Untagged");
  Steps(60);
  EXPECT_TRUE(gentle->motor->IsStableOnGround());
  // The walker's wish stays zero, so a drift in z could come only from sliding.
  EXPECT_NEAR(Pos(gentle).z, -4.2f, 0.05f) << "stands still on 20 degrees";
  EXPECT_LT(Pos(steep).y, 1.5f) << "slid down the 65 degree ramp";
}

TEST_F(CourseTest, ThePitHasNoFloor) {
  auto* w = Walker(Vec3(91, 1.2f, 21), "Untagged");
  // Two seconds of falling at 25 units per second squared cover about 50 units, well past the
  // limit of -20 unless something catches the walker.
  Steps(100);
  EXPECT_LT(Pos(w).y, -20.0f);
}

}  // namespace
