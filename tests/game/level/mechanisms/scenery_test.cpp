// Scenery effects: the pennant string, stair colliders, the wall clock, arcs, colour and texture
// animations, shaking and spinning, random materials, the depth pass and the weather emitter.
#include "engine/camera/camera.h"
#include "engine/platform/clock.h"
#include "engine/render/components.h"
#include "engine/render/line_renderer.h"
#include "game/level/scenery/banderole_mesh_generator.h"
#include "game/level/scenery/camera_depth_buffer.h"
#include "game/level/scenery/clock.h"
#include "game/level/scenery/color_by_height.h"
#include "game/level/scenery/electricty.h"
#include "game/level/scenery/emission_colors.h"
#include "game/level/scenery/random_material.h"
#include "game/level/scenery/shader_offset.h"
#include "game/level/scenery/shake_object.h"
#include "game/level/scenery/simple_rotation.h"
#include "game/level/scenery/stairs_collider.h"
#include "game/level/scenery/tv_animation.h"
#include "game/level/scenery/uv_animation.h"
#include "game/level/scenery/weather_particles.h"
#include "mechanism_fixture.h"

#include <glm/gtx/norm.hpp>

#include <cmath>
#include <limits>
#include <set>

using namespace eng;
using twk::test::LogCapture;

namespace {

// Tests decorative components by building the smallest scene each one needs, stepping time and
// reading back the mesh, material, transform or colliders it wrote. Some components work only
// while drawn, so those tests add a camera at the origin and place objects in front of it or
// behind it. Fields are mostly set while the object is still inactive, because several components
// do their work on activation. The wall clock tests replace the platform's time with a fake one,
// which the teardown clears so that later tests see the real clock.
class SceneryTest : public twk::test::MechanismTest {
 protected:
  void TearDown() override {
    eng::Clock::ClearFake();
    MechanismTest::TearDown();
  }
  // A camera at the origin looking along +z, so objects ahead of it are drawn.
  Camera* Eye() {
    return Make("Eye", Vec3(0.0f), [](Object& o) { o.AddComponent<Camera>(); })->GetComponent<Camera>();
  }
  // A cube with its own material; `fill` adds the component under test.
  template <class F>
  Object* Cube(const std::string& name, const Vec3& pos, F&& fill) {
    // Each cube gets a material of its own, so what one component writes does not show on another
    // cube. `fill` runs last, when the mesh filter and renderer it may need are already there.
    return Make(name, pos, [&](Object& o) {
      o.AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
      o.AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>()};
      fill(o);
    });
  }
  // The end point, flag size and seed must be set before activation, as the mesh is built then;
  // tests read it without stepping a frame.
  BanderoleMeshGenerator* Banderole(const Vec3& end, float flagSize, int seed = 1234) {
    BanderoleMeshGenerator* g = nullptr;
    Make("Banderole", Vec3(0.0f), [&](Object& o) {
      o.AddComponent<MeshFilter>();
      o.AddComponent<MeshRenderer>();
      g = o.AddComponent<BanderoleMeshGenerator>();
      g->endPoint = end;
      g->flagSize = flagSize;
      g->flagColorSeed = seed;
    });
    return g;
  }
  using PlayerTest::Pos;
  // Overloads the fixture's Pos, which the using line above keeps visible beside this one.
  static Vec3 Pos(const Component* c) { return c->transform().position(); }
  static MeshRef MeshOf(Component* c) { return c->GetComponent<MeshFilter>()->sharedMesh; }
  static Color ColourOf(Object* o) { return o->GetComponent<MeshRenderer>()->sharedMaterial()->color(); }
};

// ---- the pennant string -------------------------------------------------------------------------

TEST_F(SceneryTest, APennantStringHasOneFlagBetweenEachPairOfPointsAndNothingBelowTwo) {
  struct Case {
    Vec3 end;
    float flagSize;
    std::size_t vertices;
  };
  // The string has floor(length / flag size) points and a flag between neighbours, each with 7
  // vertices and 18 indices. Length 10 with size 1 gives 10 points, 9 flags and 63 vertices;
  // length 1 with size 0.6 gives one point and so no flag.
  for (const Case& c : {Case{{0, 0, 1}, 0.5f, 7}, Case{{0, 0, 10}, 1, 63}, Case{{3, 0, 4}, 2.5f, 7},
                        Case{{0, 0, 0.4f}, 0.5f, 0}, Case{{0, 0, 1}, 0.6f, 0}}) {
    SCOPED_TRACE(testing::Message() << glm::length(c.end) << " / " << c.flagSize);
    MeshRef mesh = MeshOf(Banderole(c.end, c.flagSize));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    EXPECT_EQ(mesh->triangles.size(), c.vertices / 7 * 18);
    EXPECT_EQ(mesh->uv.size(), c.vertices);
    EXPECT_TRUE(mesh->Valid());
    EXPECT_EQ(mesh->name.rfind("banderole_", 0), 0u);
  }
}

TEST_F(SceneryTest, APennantStringRunsToItsEndSaggingInTheMiddleWithFlagsHangingBelow) {
  BanderoleMeshGenerator* g = Banderole(Vec3(0, 0, 10), 1);  // 10 points, e = i / 9
  // The drop is changed after the mesh was built on activation, so the points and the mesh are
  // asked for again below.
  g->dropDistance = 2;
  const std::vector<Vec3> points = g->Points();
  ASSERT_EQ(points.size(), 10u);
  EXPECT_EQ(points[0], Vec3(0.0f));
  EXPECT_NEAR(glm::distance(points[9], Vec3(0, 0, 10)), 0, 1e-5f);
  // The sag follows half a sine wave. Point 3 is at e = 3 / 9, so it hangs 2 * sin(pi / 3), about
  // 1.73, below the straight line, while both ends stay at height 0.
  EXPECT_NEAR(points[3].y, -2 * std::sin(float(M_PI) / 3), 1e-5f);
  EXPECT_NEAR(points[3].z, 10.0f / 3, 1e-5f);
  MeshRef mesh = g->BuildMesh();
  // The first flag: its tip hangs 0.8 flag heights below the middle of the first segment.
  const Vec3 tip = mesh->vertices[6];
  EXPECT_NEAR(glm::distance(tip, (points[0] + points[1]) * 0.5f - Vec3(0, 0.8f, 0)), 0, 1e-5f);
  EXPECT_EQ(mesh->triangles[0], 0u);
  // Every flag adds 18 indices, and its vertex numbers are shifted by 7. The third index of flag 1
  // is therefore flag 0's third index, 3, plus 7.
  EXPECT_EQ(mesh->triangles[18 + 2], 7u + 3u) << "the second flag's indices start at 7";
}

TEST_F(SceneryTest, PennantColoursComeFromTheSeedAndTheFirstNineAtlasCells) {
  const auto uvs = [this](int seed) { return Banderole(Vec3(0, 0, 20), 1, seed)->BuildMesh()->uv; };
  const std::vector<Vec2> a = uvs(1234), b = uvs(1234), other = uvs(99);
  EXPECT_EQ(a, b) << "the same seed, the same colours";
  EXPECT_NE(a, other);
  std::set<int> cells;
  for (std::size_t flag = 0; flag < a.size() / 7; ++flag) {
    // Vertex 4 is the cloth corner that lies at (0.02, 0.98) in the first cell, so what is left
    // after subtracting that is the shift to the chosen cell. Cells are 0.25 wide and rows go
    // downwards: a shift of (0.25, -0.25) is column 1, row 1, cell 5.
    const Vec2 shift = a[flag * 7 + 4] - Vec2(0.02f, 0.98f);
    const int col = int(std::lround(shift.x / 0.25f)), row = int(std::lround(-shift.y / 0.25f));
    EXPECT_NEAR(shift.x, 0.25f * float(col), 1e-5f);
    EXPECT_GE(col, 0);
    EXPECT_LE(col, 3);
    const int k = col + 4 * row;
    // The bound of 8 admits the first two rows of four and the first cell of the third.
    EXPECT_LE(k, 8);
    cells.insert(k);
    // The tip and the corner must shift by the same amount, otherwise the pennant would be
    // stretched across several colours.
    EXPECT_LT(glm::distance(a[flag * 7 + 6] - a[flag * 7 + 4], Vec2(0.123f - 0.02f, 0.77f - 0.98f)), 1e-5f)
        << "the pennant moves whole";
    EXPECT_EQ(a[flag * 7 + 0], Vec2(0.05f, 0.95f)) << "the string keeps its cell";
  }
  EXPECT_GT(cells.size(), 3u);
}

TEST_F(SceneryTest, ABrokenFlagSizeIsLoggedAndBuildsAnEmptyString) {
  // Zero, negative and NaN sizes give no usable number of points. The tiny one is a valid number
  // but would ask for about ten million points on this length, so it is refused too.
  for (float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f}) {
    SCOPED_TRACE(size);
    // A new capture for each size, so a message logged for one cannot satisfy the check for the
    // next.
    LogCapture log;
    MeshRef mesh = MeshOf(Banderole(Vec3(0, 0, 10), size));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_TRUE(log.Contains("banderole"));
  }
}

// ---- stairs, arcs -------------------------------------------------------------------------------

TEST_F(SceneryTest, StairCollidersAreLaidOutInTheStairsModelsScale) {
  // Sizes and offsets are given in scene units, but colliders are scaled by the object. They are
  // therefore divided by the scale of 25: a size of 50 becomes 2, and the base height of 5 becomes
  // 0.2.
  auto* stairs = Make("Stairs", Vec3(0.0f), [](Object& o) {
    o.transform().setLocalScale(Vec3(25));
    auto* s = o.AddComponent<StairsCollider>();
    s->size = Vec3(50, 10, 25);
    s->offset = Vec3(0, 10, 25);
    s->baseOffset = Vec3(0, 5, 0);
  });
  const auto boxes = stairs->GetComponents<BoxCollider>();
  ASSERT_EQ(boxes.size(), 14u);
  EXPECT_EQ(boxes[0]->center, Vec3(0, 0.2f, 0));
  // Step i sits at the base offset plus i times the step offset. For the last of the 14 this is
  // (0, 135, 325) / 25 = (0, 5.4, 13).
  EXPECT_EQ(boxes[13]->center, (Vec3(0, 5, 0) + Vec3(0, 10, 25) * 13.0f) / 25.0f);
  EXPECT_EQ(boxes[13]->size, Vec3(2, 0.4f, 1));
  LogCapture log;
  // An absurd number of steps is cut to the limit and logged, so the stairs still get colliders
  // instead of a billion boxes.
  auto* broken = Make("Broken Stairs", Vec3(0.0f), [](Object& o) { o.AddComponent<StairsCollider>()->steps = 1 << 30; });
  EXPECT_EQ(broken->GetComponents<BoxCollider>().size(), std::size_t(StairsCollider::kMaxSteps));
  EXPECT_TRUE(log.Contains("too many"));
}

TEST_F(SceneryTest, AnArcIsAFixedZigzagOfTenPointsEighteenUnitsLong) {
  auto* line = Make("Arc", Vec3(0.0f), [](Object& o) {
    o.AddComponent<LineRenderer>();
    o.AddComponent<Electricty>();
  })->GetComponent<LineRenderer>();
  Step();
  ASSERT_EQ(line->positionCount(), 10);
  // A copy, so the comparison ten frames later is with the first shape and not with the line's own
  // current points.
  const std::vector<Vec3> first = line->positions;
  for (int i = 0; i < 10; ++i) {
    const Vec3 p = line->GetPosition(i);
    EXPECT_EQ(p.z, 2.0f * float(i));
    EXPECT_GE(p.x, -2.0f);
    // x takes whole tenths from -2.0 to 1.9; the small margin allows for 1.9 not being exact in
    // binary.
    EXPECT_LE(p.x, 1.9f + 1e-6f);
    EXPECT_NEAR(p.x * 10, std::round(p.x * 10), 1e-4f) << "tenths";
  }
  Step(10);
  EXPECT_EQ(line->positions, first) << "fixed once made";
}

// ---- the wall clock -----------------------------------------------------------------------------

class WallClockTest : public SceneryTest {
 protected:
  // The dial comes first, so the hands are children 1, 2 and 3. The component is added with the
  // object inactive, after the hands exist, so they are in place when it wakes.
  Object* WallClock(const Vec3& pos) {
    Object* c = Empty("Clock", pos);
    Cube("Dial", Vec3(0.0f), [](Object&) {})->SetParent(c, false);
    for (const char* hand : {"Hour", "Minute", "Second"}) Empty(hand, Vec3(0.0f), c);
    c->SetActive(false);
    // The leading colons select the game's component; eng has a Clock as well, and the bare name
    // would be ambiguous here.
    c->AddComponent<::Clock>();
    c->SetActive(true);
    return c;
  }
  static float Angle(Object* clock, int hand) { return clock->child(hand)->transform().localEulerAngles().z; }
  // Sets the fake time as seconds since midnight.
  static void At(int h, int m, int s) { eng::Clock::SetFake(std::int64_t(h) * 3600 + m * 60 + s); }
};

TEST_F(WallClockTest, HandsShowTheLocalTimeAt1559AndTickEverySecond) {
  // The hour hand moves 30 degrees an hour and one degree per two minutes, in whole degrees: 15 *
  // 30 + 59 / 2 = 450 + 29 = 479. The transform reports it as 479 - 360 = 119.
  EXPECT_EQ(::Clock::HourAngle(15, 59), 479);
  EXPECT_EQ(::Clock::MinuteAngle(59), 354);
  Eye();
  At(15, 59, 30);
  Object* clock = WallClock(Vec3(0, 0, 5));
  Seconds(1.1f);  // seen from the first drawn frame on, set at the next tick
  EXPECT_NEAR(Angle(clock, 1), 119, 1e-3f) << "479 degrees";
  EXPECT_NEAR(Angle(clock, 2), 354, 1e-3f);
  EXPECT_NEAR(Angle(clock, 3), 180, 1e-3f);
  At(16, 0, 0);
  // The hands are set once a second, so 1.1 s is sure to include a tick after the time was
  // changed.
  Seconds(1.1f);
  EXPECT_NEAR(Angle(clock, 1), 120, 1e-3f);
  EXPECT_NEAR(Angle(clock, 2), 0, 1e-3f);
}

TEST_F(WallClockTest, AClockNobodySeesLeavesItsHandsAlone) {
  Eye();
  At(9, 30, 0);
  Object* clock = WallClock(Vec3(0, 0, -5));  // behind the camera
  Seconds(2.1f);
  // At 9:30 the minute hand would stand at 180 degrees. After two seconds it is still at 0, so no
  // tick has set it.
  EXPECT_EQ(Angle(clock, 2), 0);
}

// ---- colour and texture animations ----------------------------------------------------------------

TEST_F(SceneryTest, ColourFollowsHeightBetweenTheLevelsAndEqualLevelsMakeALoggedStep) {
  const Gradient blackToWhite({{Color::Black(), 0}, {Color::White(), 1}}, {});
  struct Case {
    float minH, maxH, y, grey;
  };
  LogCapture log;
  // Heights outside the levels are clamped, and the levels may be reversed: from 10 down to 0,
  // height 2.5 gives (2.5 - 10) / (0 - 10) = 0.75. Equal levels would divide by zero, so they act
  // as a step instead: below is 0, at or above is 1.
  for (const Case& c : {Case{0, 10, 5, 0.5f}, Case{0, 10, -3, 0}, Case{0, 10, 20, 1}, Case{10, 0, 2.5f, 0.75f},
                        Case{2, 2, 1, 0}, Case{2, 2, 3, 1}, Case{2, 2, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.minH << ".." << c.maxH << " at " << c.y);
    Object* o = Cube("Pillar", Vec3(0, c.y, 0), [&](Object& cube) {
      auto* cb = cube.AddComponent<ColorByHeight>();
      cb->minHeight = c.minH;
      cb->maxHeight = c.maxH;
      cb->colors = blackToWhite;
    });
    Step();
    const Color col = o->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    EXPECT_NEAR(col.r, c.grey, 1e-5f);
    EXPECT_FALSE(std::isnan(col.r));
    o->SetActive(false);
  }
  EXPECT_TRUE(log.Contains("minHeight and maxHeight are both 2"));
}

TEST_F(SceneryTest, EmissionCyclesThroughItsGradientAndWraps) {
  auto mat = std::make_shared<Material>();
  auto* e = With<EmissionColors>("Glow");
  e->target = mat;
  e->colors = Gradient({{Color::Black(), 0}, {Color::White(), 1}}, {});
  e->speed = 0.5f;
  Seconds(1);
  EXPECT_NEAR(e->offset, 0.5f, 0.02f);
  // On a black to white gradient the red value equals the position, so the colour can be compared
  // with the offset directly.
  EXPECT_NEAR(mat->GetColor("_EmissionColor").r, e->offset, 1e-5f);
  Seconds(1.2f);
  // After 2.2 s at 0.5 a second the raw offset is 1.1, which wraps to 0.1.
  EXPECT_NEAR(e->offset, 0.1f, 0.02f);
}

TEST_F(SceneryTest, ASharedOffsetMovesEveryObjectOfTheMaterialAndDisablingPutsItBack) {
  auto shared = std::make_shared<Material>();
  ShaderOffset* flow = nullptr;
  for (int i = 0; i < 2; ++i)
    Make("Water Strip", Vec3(float(i), 0, 0), [&](Object& o) {
      o.AddComponent<MeshRenderer>()->sharedMaterials = {shared};
      // Only the first strip has the component; the second shares its material and moves with it.
      if (i == 0) {
        flow = o.AddComponent<ShaderOffset>();
        flow->factor = Vec4(1, 0, 2, 0);
      }
    });
  Seconds(2);
  const Vec4 v = shared->GetVector("_OffsetVector");
  // The vector is a tenth of the game time multiplied by the factor, so at 2 s a factor of (1, 0,
  // 2, 0) gives (0.2, 0, 0.4, 0).
  EXPECT_NEAR(v.x, 0.1f * float(Time::time()), 1e-5f);
  EXPECT_NEAR(v.z, 2 * v.x, 1e-5f);
  flow->setEnabled(false);
  // The material is shared and outlasts the component's activity, so a leftover offset would stay
  // visible on every object that uses it.
  EXPECT_EQ(shared->GetVector("_OffsetVector"), Vec4(0.0f));
}

TEST_F(SceneryTest, TextureAnimationsRunOnlyWhileDrawnAndTheTvFreezesWhilePaused) {
  Eye();
  UvAnimation* belt = nullptr;
  Object* seen = Cube("Belt", Vec3(0, 0, 5), [&](Object& o) {
    (belt = o.AddComponent<UvAnimation>())->vertical = true;
    belt->speed = 0.5f;
  });
  UvAnimation* hidden = nullptr;
  Cube("Hidden Belt", Vec3(0, 0, -5), [&](Object& o) { hidden = o.AddComponent<UvAnimation>(); });
  TvAnimation* tv = nullptr;
  Object* screen = Cube("TV", Vec3(2, 0, 5), [&](Object& o) { tv = o.AddComponent<TvAnimation>(); });
  Seconds(1);
  EXPECT_NEAR(belt->offset, 0.5f, 0.03f);
  EXPECT_EQ(seen->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset(), Vec2(0, belt->offset));
  EXPECT_EQ(hidden->offset, 0);
  const Vec2 noise = screen->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset();
  // The picture jumps in whole 64ths of the texture, so multiplying by 64 must give integers.
  EXPECT_NEAR(noise.x * 64, std::round(noise.x * 64), 1e-4f);
  // Frames go on while the time scale is 0, so an unchanged offset after ten of them shows that
  // the animation follows game time. The scale is global and is set back afterwards.
  Time::setTimeScale(0);
  const Vec2 frozen = screen->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset();
  Step(10);
  EXPECT_EQ(screen->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset(), frozen);
  Time::setTimeScale(1);
  (void)tv;
}

// ---- moving scenery -----------------------------------------------------------------------------

TEST_F(SceneryTest, ASpinSetsTheAngleFromGameTimeWhileDrawn) {
  Eye();
  SimpleRotation* fan = nullptr;
  Object* o = Cube("Fan", Vec3(0, 0, 5), [&](Object& c) { (fan = c.AddComponent<SimpleRotation>())->speed = Vec3(0, 90, 0); });
  Seconds(3);
  // The angle is computed from total game time, not added up frame by frame: 90 degrees a second
  // for 3 s is 270. DeltaAngle compares around the circle, so a value just under 360 counts as
  // close to 0.
  EXPECT_NEAR(DeltaAngle(o->transform().localEulerAngles().y, float(std::fmod(90 * Time::time(), 360.0))), 0, 0.01f);
}

TEST_F(SceneryTest, AShakeStaysNearItsCreationPlaceAndStopsWhereItWasWhenDisabled) {
  ShakeObject* shake = With<ShakeObject>("Rattle", Vec3(1, 2, 3));
  shake->shakeRadius = 0.2f;
  std::set<float> seen;
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_LE(glm::distance(Pos(shake), Vec3(1, 2, 3)), 0.2f + 1e-5f);
    seen.insert(Pos(shake).x);
  }
  // Thirty frames last 0.6 s, room for about ten places at one per 0.06 s; asking for eight leaves
  // slack for the frame timing.
  EXPECT_GE(seen.size(), 8u) << "a new place every 0.06 s";
  shake->setEnabled(false);
  const Vec3 stopped = Pos(shake);
  Seconds(0.5f);
  EXPECT_EQ(Pos(shake), stopped);
  // The object is moved far away while the shake is off. Once enabled, four frames (0.08 s)
  // include at least one new place, which must again be around the point of creation.
  shake->transform().setPosition(Vec3(50, 0, 0));
  shake->setEnabled(true);
  Step(4);
  EXPECT_LE(glm::distance(Pos(shake), Vec3(1, 2, 3)), 0.2f + 1e-5f) << "round where it was made";
}

TEST_F(SceneryTest, RandomMaterialsGoToEveryDescendantButTheObjectItself) {
  auto red = std::make_shared<Material>(), blue = std::make_shared<Material>();
  red->setColor(Color::Red());
  blue->setColor(Color::Blue());
  Object* street = Cube("Street", Vec3(0.0f), [](Object&) {});
  std::vector<Object*> houses;
  for (int i = 0; i < 12; ++i) houses.push_back(Cube("House", Vec3(float(i), 0, 0), [](Object&) {}));
  for (Object* h : houses) h->SetParent(street);
  houses[11]->SetParent(houses[10]);  // a grandchild too
  const MaterialRef own = street->GetComponent<MeshRenderer>()->sharedMaterial();
  // Inactive while the component gets its materials, so the list is filled before it wakes.
  street->SetActive(false);
  street->AddComponent<RandomMaterial>()->materials = {red, blue};
  street->SetActive(true);
  Step();
  std::set<const Material*> used;
  for (Object* h : houses) {
    const Material* m = h->GetComponent<MeshRenderer>()->sharedMaterial().get();
    EXPECT_TRUE(m == red.get() || m == blue.get());
    used.insert(m);
  }
  // Both materials must turn up among the twelve houses, which rules out a single pick used for
  // the whole street.
  EXPECT_EQ(used.size(), 2u);
  EXPECT_EQ(street->GetComponent<MeshRenderer>()->sharedMaterial(), own);
}

TEST_F(SceneryTest, TheDepthPassRunsOverItsCameraThroughItsMaterial) {
  auto mat = std::make_shared<Material>("FullScreen");
  Camera* cam = Eye();
  // The camera is switched off while the component is added, so the material is already set when
  // it wakes and attaches its pass.
  cam->object().SetActive(false);
  cam->object().AddComponent<CameraDepthBuffer>()->mat = mat;
  cam->object().SetActive(true);
  Step();
  auto* pass = cam->GetComponent<FullScreenPass>();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->passMaterial, mat);
  LogCapture log;
  With<CameraDepthBuffer>("No Camera");
  Step();
  EXPECT_TRUE(log.Contains("has no camera"));
}

TEST_F(SceneryTest, WeatherFallsAheadOfTheBearOverTheCameraAndStaysOverItsArea) {
  Ground();
  Rig();
  Player(Vec3(0, 0.9f, 0));
  WeatherParticles* snow = nullptr;
  Make("Snow", Vec3(0.0f), [&](Object& o) {
    snow = o.AddComponent<WeatherParticles>();
    // Twenty units wide around the origin, so the emitter may move 10 units either way in x and z.
    snow->bounds = Bounds(Vec3(0.0f), Vec3(20, 10, 20));
  });
  Step(3);
  ASSERT_TRUE(snow->camTransform);
  EXPECT_EQ(snow->camTransform->name(), "Player Camera");
  // A camera standing still, so the frame's readings agree.
  snow->camTransform = Empty("Still Camera", Vec3(2, 3, 4));
  // The direction is written again before each frame, so the result does not rest on what the
  // player's own update leaves in it.
  player->dir = Vec3(1, 0, 0);
  Step();
  player->dir = Vec3(1, 0, 0);
  Step();
  // The emitter stands 10 units above the camera, shifted by the player's direction: (2, 3, 4)
  // becomes (2, 13, 4) plus the direction.
  EXPECT_NEAR(glm::distance(Pos(snow), Vec3(2, 13, 4) + player->dir), 0, 0.05f);
  snow->camTransform->transform().setPosition(Vec3(40, 3, -50));
  player->dir = Vec3(0.0f);
  Step();
  player->dir = Vec3(0.0f);
  Step();
  // A camera at x = 40 and z = -50 is outside the area, so the emitter is held at its edge, 10 and
  // -10. The height is not held: 13 is above the area's top at 5.
  EXPECT_NEAR(Pos(snow).x, 10, 1e-4f);
  EXPECT_NEAR(Pos(snow).z, -10, 1e-4f);
  EXPECT_NEAR(Pos(snow).y, 13, 0.05f) << "height kept";
}

}  // namespace
