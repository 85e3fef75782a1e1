// Shared utilities: the singleton base, the delayed action and other helpers, the table math.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/noise.h"
#include "engine/physics/physics.h"
#include "game/core/fast_math.h"
#include "game/core/game_manager.h"
#include "game/core/singleton_behavior.h"
#include "game/core/twk_utils.h"
#include "game/ui/main_menu_controller.h"
#include "game/ui/ui_nav_manager.h"
#include "support/fixture.h"

#include <cmath>
#include <limits>

using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {
// Exercises the shared helpers against small hand-made scenes and known numbers. SampleManager
// counts its own setups, which lets the singleton tests tell a registered instance from a refused
// duplicate. The TWKUtils tests build objects, step frames and look at the effects, while most of
// the FastMath tests are pure arithmetic and need no runtime. FastMath's tables and
// GameManager::instance are static, so a test that changes them has to put them back.
class SampleManager : public SingletonBehavior<SampleManager> {
 public:
  int setups = 0;
  void AwakeAfterSingleton() override { ++setups; }
};
TWK_COMPONENT(SampleManager) {}
}  // namespace

class SingletonTest : public RuntimeTest {};

TEST_F(SingletonTest, ASecondInstanceLogsAndRemovesItsObjectWhileTheFirstStaysRegistered) {
  Start();
  auto* first = rt->CreateObject("first")->AddComponent<SampleManager>();
  LogCapture log;
  // A handle is used because the object is destroyed during the test: it turns false then, where a
  // raw pointer would dangle.
  eng::Handle<eng::Object> second(rt->CreateObject("second"));
  auto* dup = second->AddComponent<SampleManager>();
  EXPECT_EQ(SampleManager::Instance(), first);
  EXPECT_EQ(first->setups, 1);
  EXPECT_EQ(dup->setups, 0);
  EXPECT_TRUE(log.Contains("Detected multiple instances of singleton SampleManager"));
  // Removal waits for the next frame, which is why dup could still be read above and must not be
  // touched after this.
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(SampleManager::Instance(), first);
}

TEST_F(SingletonTest, TheNextScenesManagerRegistersAfterTheOldOneIsDestroyed) {
  assets.Write("scenes/a.json", R"({"objects": [{"name": "m", "components": [{"type": "SampleManager"}]}]})");
  Start();
  rt->LoadSceneNow("a");
  SampleManager* old = SampleManager::Instance();
  ASSERT_NE(old, nullptr);
  // Reloading the same scene replaces its manager. If the new one woke while the old was still
  // registered, it would be treated as a duplicate and removed.
  rt->LoadSceneNow("a");
  SampleManager* now = SampleManager::Instance();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->setups, 1);
}

class TWKUtilsTest : public RuntimeTest {};

TEST_F(TWKUtilsTest, InvokeRunsOnceAfterTheDelayInGameTimeAndIsLostWithItsCaller) {
  Start();
  auto* kept = rt->CreateObject("kept")->AddComponent<UINavManager>();
  auto* lost = rt->CreateObject("lost")->AddComponent<UINavManager>();
  int keptRuns = 0, lostRuns = 0;
  // Timeline for the 2 s wait: 60 frames make 1 s, the 120 paused frames add nothing, and 70 more
  // bring game time to about 2.17 s, when the action has run once.
  TWKUtils::Invoke(kept, [&] { ++keptRuns; }, 2.0f);
  TWKUtils::Invoke(lost, [&] { ++lostRuns; }, 2.0f);
  Frames(60);  // 1 s
  // Switching the caller off drops its pending action, so lostRuns stays 0 even after the delay
  // has passed.
  lost->object().SetActive(false);
  eng::Time::setTimeScale(0);  // paused: the wait stops
  Frames(120);
  EXPECT_EQ(keptRuns, 0);
  eng::Time::setTimeScale(1);
  Frames(70);
  EXPECT_EQ(keptRuns, 1);
  EXPECT_EQ(lostRuns, 0);
  // Two further seconds would reveal an action that repeats.
  Frames(120);
  EXPECT_EQ(keptRuns, 1);
}

TEST_F(TWKUtilsTest, ObjectHelpersTouchOnlyWhatTheyFind) {
  Start();
  eng::Object* parent = rt->CreateObject("Parent");
  eng::Object* a = rt->CreateObject("A", parent);
  eng::Object* b = rt->CreateObject("B", parent);
  eng::Object* grand = rt->CreateObject("G", a);
  // Switched off beforehand, so that an enable reaching below the direct children would show up as
  // a change.
  grand->SetActive(false);

  TWKUtils::SetAllChildrenEnabled(parent, false);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  TWKUtils::SetAllChildrenEnabled(&parent->transform(), true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(grand->activeSelf());  // grandchildren keep their state

  TWKUtils::TryDisableGameobject("B");
  EXPECT_FALSE(b->activeSelf());
  TWKUtils::TryEnableGameobject("B");  // only active objects are found
  EXPECT_FALSE(b->activeSelf());
  // This call and the next have nothing to act on. They assert nothing; the test passes if they
  // return quietly.
  TWKUtils::TryDisableGameobject("nothing by that name");
  TWKUtils::TryStopRoutine(nullptr, {});
}

TEST_F(TWKUtilsTest, TryStopRoutineStopsAGivenRoutine) {
  Start();
  auto* owner = rt->CreateObject("o")->AddComponent<UINavManager>();
  int runs = 0;
  auto h = TWKUtils::Invoke(owner, [&] { ++runs; }, 0.5f);
  TWKUtils::TryStopRoutine(owner, h);
  // One second of frames, twice the delay, so an action that was not stopped would have run by
  // now.
  Frames(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(TWKUtilsTest, NavManagerComesFromTheGameManagerElseTheTitleScreen) {
  Start();
  EXPECT_EQ(TWKUtils::GetNavManager(), nullptr);

  eng::Object* title = rt->CreateObject("Title");
  auto* titleNav = title->AddComponent<UINavManager>();
  auto* menu = title->AddComponent<MainMenuController>();
  // The title screen's manager is found through this field, which is set by hand because the menu
  // is built in code here.
  menu->_navManager = titleNav;
  EXPECT_EQ(TWKUtils::GetNavManager(), titleNav);

  eng::Object* gmObject = rt->CreateObject("GameManager");
  // The title objects still exist, so the next check also shows that the game manager takes
  // precedence over them.
  GameManager::instance = gmObject->AddComponent<GameManager>();
  auto* gameNav = gmObject->AddComponent<UINavManager>();
  EXPECT_EQ(TWKUtils::GetNavManager(), gameNav);
  // The static reference would otherwise carry over into later tests, where GetNavManager would
  // consult it first.
  GameManager::instance.reset();
}

TEST(TWKUtils, CanvasScaleFactorIsTheReciprocalOfTheMeanRatio) {
  EXPECT_FLOAT_EQ(TWKUtils::GetCanvasScaleFactor(1280, 720), 1.0f);
  EXPECT_FLOAT_EQ(TWKUtils::GetCanvasScaleFactor(2560, 1440), 0.5f);
  // The reference size is 1280 by 720. Here both ratios are 1.5, their mean is 1.5, and the factor
  // is 1 / 1.5, about 0.667.
  EXPECT_FLOAT_EQ(TWKUtils::GetCanvasScaleFactor(1920, 1080), 1.0f / 1.5f);
}

TEST_F(TWKUtilsTest, DebugLineNamesTheObjectAndTheGameTime) {
  Start();
  eng::Object* o = rt->CreateObject("Probe");
  LogCapture log;
  TWKUtils::Debug(o, "hello");
  // No frame has been stepped since Start, so the game time reads 0.
  EXPECT_TRUE(log.Contains("[Probe at 0]: hello"));
}

TEST(FastMath, TableReadsTruncateToTheHundredthAndWrap) {
  FastMath::Init();
  // The index is the argument times 100, cut to a whole number and wrapped into 0 to 627. So 0.015
  // gives 1.5 and entry 1, 6.28 gives 628 and wraps to 0, and -0.015 gives -1 and wraps to 627.
  EXPECT_EQ(FastMath::Sin(0.015f), FastMath::sineTable[1]);
  EXPECT_EQ(FastMath::Sin(6.28f), FastMath::sineTable[0]);
  EXPECT_EQ(FastMath::Sin(-0.015f), FastMath::sineTable[627]);
  EXPECT_EQ(FastMath::Cos(-0.015f), FastMath::cosineTable[627]);
  EXPECT_FLOAT_EQ(FastMath::sineTable[157], std::sin(1.57f));
  EXPECT_FLOAT_EQ(FastMath::Cos(0.0f), 1.0f);
}

TEST(FastMath, ReadsBeforeInitAreZero) {
  // Keeps the flag so it can be restored; later readers would get zeros if it stayed false.
  const bool was = FastMath::isInit;
  FastMath::isInit = false;
  // A filled table holds 1 here, so a zero shows that the flag decides, even when an earlier test
  // has already run Init.
  EXPECT_EQ(FastMath::Cos(0.0f), 0.0f);
  EXPECT_EQ(FastMath::Sin(1.0f), 0.0f);
  FastMath::isInit = was;
}

TEST(FastMath, HugeAndNonFiniteArgumentsGiveAValidIndexWithoutOverflow) {
  // Values whose hundredths do not fit an int reduce exactly as an unbounded integer would.
  for (float x : {3.0e7f, -3.0e7f, 1.0e30f, -1.0e30f}) {
    // The product is taken in float and only then widened, so it carries float rounding. For 3.0e7
    // it is about 3.0e9, beyond the largest 32-bit int of 2147483647.
    const double scaled = static_cast<double>(x * 100.0f);
    int expected = static_cast<int>(std::fmod(scaled, 628.0));
    // fmod keeps the sign of its first argument, so a negative remainder is shifted up into the
    // table's range.
    if (expected < 0) expected += 628;
    EXPECT_EQ(FastMath::Index(x), expected) << x;
  }
  EXPECT_EQ(FastMath::Index(std::numeric_limits<float>::max()), 0);  // x * 100 is infinite
  EXPECT_EQ(FastMath::Index(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(FastMath::Index(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(FastMath::Index(-std::numeric_limits<float>::infinity()), 0);
}

TEST(FastMath, VectorHelpers) {
  // The flat plane is x and z: the height y is dropped here, and comes back as 0 in the other
  // direction.
  EXPECT_EQ(FastMath::Vec3To2({1, 2, 3}), eng::Vec2(1, 3));
  EXPECT_EQ(FastMath::Vec2To3({1, 2}), eng::Vec3(1, 0, 2));
  EXPECT_EQ(FastMath::FlatVec3({1, 2, 3}), eng::Vec3(1, 0, 3));
  // The angle starts at the z axis. 0.123 lies between two table entries: a table read would give
  // sin(0.12), about 0.1197 and not 0.1227, so the exact functions are expected.
  const eng::Vec3 p = FastMath::GetPointOnCircle(0.123f);
  EXPECT_FLOAT_EQ(p.x, std::sin(0.123f));
  EXPECT_FLOAT_EQ(p.z, std::cos(0.123f));
  for (float x : {0.0f, 0.37f, 12.5f})
    EXPECT_FLOAT_EQ(FastMath::PerlinNoiseAxis(x, 1.7f), 2.0f * eng::PerlinNoise(x, 1.7f) - 1.0f);
}

class FastMathRaycastTest : public RuntimeTest {};

TEST_F(FastMathRaycastTest, ALineCastHitsSolidCollidersOnTheLayersAndPassesTriggers) {
  Start(true);
  auto wall = [&](const char* name, float z, int layer, bool trigger) {
    eng::Object* o = rt->CreateObject(name);
    o->setLayer(layer);
    o->transform().setPosition({0, 0, z});
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->size = eng::Vec3(4, 4, 0.5f);
    box->setTrigger(trigger);
  };
  wall("trigger", 2, 0, true);
  // The box is 0.5 deep and centred on z = 6, so its near face is at 5.75.
  wall("solid", 6, 3, false);
  Frames(2);
  const eng::Vec3 from(0, 0, 0), forward(0, 0, 1);
  struct Case {
    float length;
    int layers;
    bool hits;
  };
  // A length of 5.5 stops short of the solid face at 5.75, and 10 reaches it. The length of 4
  // crosses just the trigger, which spans 1.75 to 2.25 and must not count even with all layers on.
  for (const Case& c : {Case{10, 1 << 3, true}, Case{10, 1 << 0, false}, Case{4, eng::kAllLayers, false},
                        Case{10, eng::kAllLayers, true}, Case{5.5f, 1 << 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.layers);
    EXPECT_EQ(FastMath::Raycast(from, forward, c.length, c.layers), c.hits);
  }
}
