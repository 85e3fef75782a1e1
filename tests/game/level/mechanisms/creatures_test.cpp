// Birds, fish, bees, the giant crocodile and the robot vacuum.
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/render/components.h"
#include "game/level/creatures/birds_ai.h"
#include "game/level/creatures/fish_ai.h"
#include "game/level/creatures/flying_bees.h"
#include "game/level/creatures/giant_crocodile.h"
#include "game/level/creatures/roomba.h"
#include "game/level/platforms/bezier_path.h"
#include "game/level/water/water_controller.h"
#include "mechanism_fixture.h"

#include <glm/gtx/norm.hpp>

#include <cmath>
#include <vector>

using namespace eng;

namespace {

using CreatureTest = twk::test::MechanismTest;

// ---- birds --------------------------------------------------------------------------------------

class BirdsTest : public CreatureTest {
 protected:
  // Builds the flock as the tests index it: child i of the root is bird i, and its children 0 to 3
  // are Body, Head, Wing and Beak. The birds are added after the root has become active, so call
  // this before the first step. The result is also kept in the flock member, which Bird reads.
  BirdsAI* Flock(int birds) {
    Object* root = Make("Flock", Vec3(0.0f), [&](Object& o) {
      auto* zone = o.AddComponent<SphereCollider>();
      zone->isTrigger = true;
      zone->radius = 5;
      flock = o.AddComponent<BirdsAI>();
      flock->colors = {Color::Red(), Color::Blue()};
    });
    for (int i = 0; i < birds; ++i) {
      Object* bird = Make("Bird", Vec3(float(i), 0, 0), [](Object& o) {
        auto* clip = o.AddComponent<ClipPlayer>();
        clip->clip = "bird_idle";
        clip->clips = {"bird_jump", "bird_fly"};
      }, root);
      for (const char* part : {"Body", "Head", "Wing", "Beak"})
        Make(part, Vec3(0.0f), [](Object& o) {
          o.AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
          o.AddComponent<MeshRenderer>();
        }, bird);
    }
    return flock;
  }
  // Valid only after Flock, and only while the root still exists; the fly-away test ends with the
  // root destroyed.
  Object* Bird(int i) const { return flock->object().child(i); }
  // Clear for a renderer still without a material of its own.
  static Color ColourOf(Object* part) {
    const MaterialRef m = part->GetComponent<MeshRenderer>()->sharedMaterial();
    return m ? m->color() : Color::Clear();
  }
  BirdsAI* flock = nullptr;
};

TEST_F(BirdsTest, PerchedBirdsTakeTheFlocksColoursInTurnAndHopEveryOneToFiveSeconds) {
  Flock(4);
  Step();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const float next = flock->nextJumps[std::size_t(i)];
    // The 0.03 of slack covers the single 0.02 s step already run, since nextJumps holds a point
    // in time and not a remaining wait.
    EXPECT_GE(next, 1.0f - 0.03f);
    EXPECT_LE(next, 4.9f + 0.03f);
    const Color own = ColourOf(Bird(i)->child(0));
    EXPECT_TRUE(own == Color::Red() || own == Color::Blue());
    for (int part = 1; part < 3; ++part) EXPECT_EQ(ColourOf(Bird(i)->child(part)), own);
    // The modulo compares the last bird with the first. That pair differs only because four birds
    // share two colours; an odd count would give both the same one.
    EXPECT_NE(ColourOf(Bird(i)->child(0)), ColourOf(Bird((i + 1) % 4)->child(0))) << "colours alternate";
    EXPECT_EQ(ColourOf(Bird(i)->child(3)), Color::Clear()) << "the fourth part keeps its own";
  }
  // Each bird hops when its time comes, plays the hop and goes back to idle half a second later.
  std::vector<int> hops(4, 0);
  // Starts far below zero so that hopFrame + 27 cannot equal a real frame before the bird's first
  // hop.
  std::vector<int> hopFrame(4, -100);
  for (int frame = 0; frame < 500; ++frame) {  // 10 s
    const std::vector<float> before = flock->nextJumps;
    Step();
    for (std::size_t i = 0; i < 4; ++i) {
      auto* clip = Bird(int(i))->GetComponent<ClipPlayer>();
      // 27 frames of 0.02 s are 0.54 s, just past the half second of the hop. The shortest wait is
      // 1 s, or 50 frames, so the next hop cannot have begun yet.
      if (frame == hopFrame[i] + 27) {
        EXPECT_EQ(clip->currentClip(), "bird_idle");
      }
      // A hop shows only as a new value in nextJumps, so an unchanged time means this bird did
      // nothing in the frame.
      if (flock->nextJumps[i] == before[i]) continue;
      ++hops[i];
      hopFrame[i] = frame;
      const float wait = flock->nextJumps[i] - float(Time::time());
      EXPECT_GE(wait, 1.0f - 0.03f);
      EXPECT_LE(wait, 4.9f + 0.03f);
      EXPECT_EQ(clip->currentClip(), "bird_jump");
    }
  }
  // Even two waits of the longest 4.9 s end at 9.8 s, inside the 10 s simulated, so two hops are
  // the least a bird can make.
  for (int n : hops) EXPECT_GE(n, 2);
}

TEST_F(BirdsTest, TheBearSendsTheFlockUpAndAwayAndItIsGoneThreeSecondsLater) {
  Flock(3);
  // Starts 20 units away, well outside the trigger radius of 5, so that the flock is still perched
  // when the bear is moved into it.
  Object* bear = Toucher(Vec3(0, 0, -20));
  Seconds(1.3f);  // some birds may be mid-hop
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  ASSERT_TRUE(flock->flying);
  // The handle turns false once the object is destroyed, so the end of the flock can be tested
  // without touching the flock pointer, which would dangle by then.
  const Handle<Object> root(&flock->object());
  std::vector<Vec3> start;
  for (int i = 0; i < 3; ++i) {
    // In flight nextJumps no longer holds a hop time but the bird's speed in units a second, as
    // the distance check after one second shows.
    EXPECT_GE(flock->nextJumps[std::size_t(i)], 7.0f);
    EXPECT_LE(flock->nextJumps[std::size_t(i)], 8.9f);
    EXPECT_EQ(Bird(i)->GetComponent<ClipPlayer>()->currentClip(), "bird_fly");
    start.push_back(Bird(i)->transform().position());
  }
  Seconds(1);
  for (int i = 0; i < 3; ++i) {
    const Vec3 moved = Bird(i)->transform().position() - start[std::size_t(i)];
    EXPECT_NEAR(glm::length(moved), flock->nextJumps[std::size_t(i)], 0.2f) << "its own speed";
    // The sine of the climb angle is the share of the path that goes up; 49 degrees leaves one
    // degree of slack under the lowest tilt.
    EXPECT_GT(moved.y, glm::length(moved) * std::sin(glm::radians(49.0f))) << "tilted 50 to 84 degrees up";
  }
  // Brings the flight to about 2.85 s, just short of the three seconds; the 0.2 s after it crosses
  // them.
  Seconds(1.85f);
  EXPECT_TRUE(root);
  Seconds(0.2f);
  EXPECT_FALSE(root);
}

// ---- fish ---------------------------------------------------------------------------------------

class FishTest : public CreatureTest {
 protected:
  // Puts one empty child under the root for each position, in order, so index i in scareTime and
  // targetDir is fish i. The default water height of 100 lies far above the fish, which keeps the
  // surface rule out of tests that don't set it.
  FishAI* School(const std::vector<Vec3>& fish, const Bounds& bounds, float waterHeight = 100) {
    Object* root = Make("School", Vec3(0.0f), [&](Object& o) {
      school = o.AddComponent<FishAI>();
      school->swimmingBounds = bounds;
      school->waterHeight = waterHeight;
    });
    for (const Vec3& p : fish) Empty("Fish", p, root);
    return school;
  }
  // Water the bear swims in, its surface at y = 0.
  void Pool() {
    Make("Water", Vec3(0, -10, 0), [](Object& o) {
      o.setLayer(4);
      auto* box = o.AddComponent<BoxCollider>();
      box->isTrigger = true;
      // Centred at y -10 and 20 high, so the top face lies at y 0.
      box->size = Vec3(60, 20, 60);
      o.AddComponent<WaterController>();
    });
  }
  Vec3 FishPos(int i) const { return school->object().child(i)->transform().position(); }
  FishAI* school = nullptr;
};

TEST_F(FishTest, AFishNearASwimmingBearFleesFastForASecondWhileFarOnesComeCloser) {
  Pool();
  Player(Vec3(0, -3, 0));
  Seconds(3);  // floating at the surface
  ASSERT_TRUE(player->IsInWater());
  const Vec3 bear = Pos();
  // The first fish is 3 units off, squared 9 and under the limit of 20; the second is 20 units
  // off, squared 400 and well over it. The bounds match the pool, so neither is treated as a
  // stray.
  School({bear + Vec3(3, 0, 0), bear + Vec3(20, 0, 0)}, Bounds(Vec3(0, -10, 0), Vec3(60, 20, 60)));
  Seconds(0.25f);  // the first direction check
  const double now = Time::time();
  // The scare ends one second after the check that raised it. That check may lie a few frames
  // back, hence the slack of 0.06.
  EXPECT_NEAR(school->scareTime[0], now + 1, 0.06);
  EXPECT_GT(school->targetDir[0].x, 0.7f) << "away from the bear";
  EXPECT_LT(school->scareTime[1], now) << "further than sqrt(20)";
  EXPECT_LT(school->targetDir[1].x, 0.2f) << "curious: turned toward the bear";
  const Vec3 before = FishPos(0);
  Seconds(0.4f);
  // In 0.4 s a fish covers 0.8 units at speed 2 and 2 units at speed 5. The limit of 1.2 tells
  // them apart and leaves room for the speed to build up.
  EXPECT_GT(glm::distance(FishPos(0), before), 1.2f) << "toward 5 units a second, not 2";
}

TEST_F(FishTest, AStrayFishReturnsToTheBoxCentreAndOneAboveTheSurfaceDives) {
  // The box reaches 5 units each way from the origin. The first fish is outside it at x 30; the
  // second is inside but at y 2, above the water height of 1.
  School({Vec3(30, 0, 0), Vec3(0, 2, 0)}, Bounds(Vec3(0.0f), Vec3(10, 10, 10)), 1);
  Seconds(0.25f);
  EXPECT_LT(glm::distance(FishPos(0), Vec3(0.0f)), 0.2f) << "placed at the centre at the check";
  EXPECT_LT(school->targetDir[1].y, -0.5f) << "heading down";
  EXPECT_NEAR(glm::length(school->targetDir[1]), 1.0f, 1e-4f);
}

TEST_F(FishTest, FishInWaterOffScreenNeitherMoveNorThinkUnlessTheBearSwims) {
  // At z 500 the lake is beyond the camera's far plane of 100, so it is not drawn; moving it to z
  // 20 later is the only change made between the two checks.
  Object* water = Make("Lake", Vec3(0, 0, 500), [](Object& o) {
    o.AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
    o.AddComponent<MeshRenderer>();
  });
  Make("Camera", Vec3(0.0f), [](Object& o) { o.AddComponent<Camera>()->farClipPlane = 100; });
  School({Vec3(30, 0, 0)}, Bounds(Vec3(0.0f), Vec3(10, 10, 10)));
  school->waterRenderer = water->GetComponent<MeshRenderer>();
  Seconds(1);
  EXPECT_EQ(FishPos(0), Vec3(30, 0, 0)) << "out of its box, but nobody looks";
  water->transform().setPosition(Vec3(0, 0, 20));  // now in view
  Seconds(0.5f);
  // Wider than in the stray test, because the fish may have swum on for most of the half second
  // after being put back at the centre.
  EXPECT_LT(glm::distance(FishPos(0), Vec3(0.0f)), 1.5f);
}

// ---- bees ---------------------------------------------------------------------------------------

TEST_F(CreatureTest, BeesFlyRoundTheirPathAtTheirSpeedFacingWhereTheyGoAndWrapAtTheEnd) {
  BezierPath* path = With<BezierPath>("Bee Path");
  // A straight line of length 10 along z, so a distance along the path equals the z coordinate and
  // can be compared with offsets directly.
  path->path = CurvePath({{0, 0, 0}, {0, 0, 10}}, CurvePath::Mode::Linear);
  FlyingBees* bees = nullptr;
  Object* swarm = Make("Bees", Vec3(0.0f), [&](Object& o) {
    bees = o.AddComponent<FlyingBees>();
    bees->path = path;
    bees->speed = 2;
    // Two offsets for three bees, which leaves the third without a place on the path.
    bees->offsets = {0, 5};
  });
  for (int i = 0; i < 3; ++i) Empty("Bee", Vec3(0, 50, 0), swarm);
  Seconds(1);
  EXPECT_FLOAT_EQ(bees->limit, 10);
  for (int i = 0; i < 2; ++i) {
    // Each bee flies beside the path by its own random offset; taking that away gives the point on
    // the path itself.
    const Vec3 p = swarm->child(i)->transform().position() - bees->randomOffsets[std::size_t(i)];
    EXPECT_NEAR(p.z, bees->offsets[std::size_t(i)], 1e-3f);
    EXPECT_LE(glm::length(bees->randomOffsets[std::size_t(i)]), 1.0f);
    EXPECT_GT(swarm->child(i)->transform().forward().z, 0.99f) << "faces its motion";
  }
  EXPECT_NEAR(bees->offsets[0], 2, 0.05f);
  EXPECT_EQ(swarm->child(2)->transform().position(), Vec3(0, 50, 0)) << "a child without an offset stays";
  Seconds(2.6f);
  // 3.6 s at speed 2 add 7.2 to the start of 5. The sum of 12.2 passes the limit of 10 and wraps
  // to 2.2.
  EXPECT_NEAR(bees->offsets[1], 5 + 7.2f - 10, 0.05f) << "wrapped past the end";
}

// ---- the crocodile ------------------------------------------------------------------------------

class CrocodileTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    Ground();
    Make("Crocodile", Vec3(0.0f), [&](Object& o) {
      auto* zone = o.AddComponent<BoxCollider>();
      zone->isTrigger = true;
      // The crocodile rests at a yaw of 90 degrees, which turns local +z into world +x. The zone
      // then spans x 4 to 8 and z -2 to 2, so a bear at (6, 0.9, 0) stands in its middle.
      zone->center = Vec3(0, 1, 6);  // in front of the snout: world +x at the rest yaw
      zone->size = Vec3(4, 2, 4);
      croc = o.AddComponent<GiantCrocodile>();
    });
    Object* jaw = Empty("Jaw", Vec3(0, 1, 2), &croc->object());
    Empty("Eye L", Vec3(0, 0.5f, 0.5f), jaw);
    Empty("Eye R", Vec3(0, 0.5f, -0.5f), jaw);
    croc->mouth = jaw;
  }
  // Opening turns the jaw by a negative x angle. DeltaAngle brings a reading such as 345 back to
  // -15, and the minus sign makes that 15 degrees open.
  float JawAngle() const { return -DeltaAngle(0, croc->mouth->transform().localEulerAngles().x); }
  float Yaw() const { return croc->transform().eulerAngles().y; }
  GiantCrocodile* croc = nullptr;
};

TEST_F(CrocodileTest, TheMouthEasesOpenInTwoThirdsOfASecondAndClosesInOne) {
  Player(Vec3(6, 0.9f, 0));
  Step(3);  // turned toward the bear, entered, then stays
  ASSERT_TRUE(croc->playerIn);
  Seconds(1.0f / 3);
  // A third of a second is half the opening time, so t is about 0.5, where a smooth step also
  // gives 0.5, half of 15 degrees. The slack covers the frames already spent in the zone.
  EXPECT_NEAR(JawAngle(), 7.5f, 1.2f) << "half way, on the smooth step";
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(croc->t, 1);
  EXPECT_NEAR(JawAngle(), 15, 1e-3f);
  // At x 20 the bear is outside the zone, which ends at x 8.
  player->TeleportPlayer(Vec3(20, 0.9f, 0));
  Step(2);
  ASSERT_FALSE(croc->playerIn);
  // Closing takes a full second, so half of it again lands on 7.5 degrees.
  Seconds(0.5f);
  EXPECT_NEAR(JawAngle(), 7.5f, 1.2f);
  Seconds(0.6f);
  EXPECT_NEAR(JawAngle(), 0, 1e-3f);
}

TEST_F(CrocodileTest, TheHeadFollowsANearBearAlongZAndRestsForFarBearsAndCinematics) {
  struct Case {
    Vec3 bear;
    bool cinematic;
    float yaw;  // expected, degrees
  };
  // Taken before a player exists, so it is the rest pose that the cinematic case must return to.
  const Quat eyeRest = croc->mouth->child(0)->transform().localRotation();
  Cinematics();
  // The yaw expected for a near bear is 90 minus its z: -10 gives 100 and 15 gives 75. The last
  // two cases would give 80 and 50 by that rule, but a cinematic and a bear too far off both leave
  // the head at 90.
  for (const Case& c : {Case{{20, 0.9f, -10}, false, 100}, Case{{20, 0.9f, 15}, false, 75},
                        Case{{20, 0.9f, 10}, true, 90}, Case{{-20, 0.9f, 40}, false, 90}}) {
    SCOPED_TRACE(testing::Message() << c.bear.x << "," << c.bear.z << (c.cinematic ? " cinematic" : ""));
    // The player is created for the first case and moved for the others, so each case starts from
    // the pose left by the one before.
    if (!player) Player(c.bear);
    else player->TeleportPlayer(c.bear);
    CinematicManager::instance->isRunning = c.cinematic;
    Step(2);
    // Brings the yaw into 0 to 360 before comparing, whichever sign it was reported with.
    EXPECT_NEAR(std::fmod(Yaw() + 360, 360), c.yaw, 0.05f);
    const Quat eye = croc->mouth->child(0)->transform().localRotation();
    if (c.cinematic) {
      EXPECT_NEAR(Angle(eye, eyeRest), 0, 0.01f);
    } else if (glm::length2(c.bear) < GiantCrocodile::kNotice2) {
      // The crocodile stands at the origin, so the squared length of the bear's position is its
      // squared distance. A dot product above 0.999 means the eye points within about 2.6 degrees
      // of the bear.
      const Vec3 look = croc->mouth->child(0)->transform().forward();
      EXPECT_GT(glm::dot(look, glm::normalize(Pos() - croc->mouth->child(0)->transform().position())), 0.999f);
    }
  }
  CinematicManager::instance->isRunning = false;
}

// ---- the robot vacuum ---------------------------------------------------------------------------

class RoombaTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    Make("Roomba", Vec3(0, 0.5f, 0), [&](Object& o) {
      auto* body = o.AddComponent<Rigidbody>();
      // With no gravity and no rotation from physics the body stays at its height without a floor,
      // and contacts cannot turn it, so its yaw changes only through the component's own steering.
      body->useGravity = false;
      body->constraints = FreezeRotation;
      o.AddComponent<BoxCollider>()->size = Vec3(1.4f, 0.4f, 1.4f);
      vacuum = o.AddComponent<Roomba>();
    });
    Object* model = Empty("Model", Vec3(0.0f), &vacuum->object());
    // Sad relies on this order: child 0 is the happy face, child 1 the sad one.
    Empty("Happy", Vec3(0.0f), model);
    Empty("Sad", Vec3(0.0f), model);
    model->AddComponent<AudioSource>();
    // Assigned before the first step, after the component has already been activated without it.
    vacuum->model = model;
    wall = Box(Vec3(0, 0.5f, 30), Vec3(1, 1, 1));
    Step();
    vacuum->transform().setRotation(kQuatIdentity);  // facing +z, whatever it drew
  }
  float Yaw() const { return vacuum->transform().eulerAngles().y; }
  // A contact at `point` relative to the vacuum, from `other`.
  void Hit(const Vec3& point, Object* other = nullptr) {
    Collision c;
    c.collider = (other ? other : wall)->GetComponent<Collider>();
    ContactPoint p;
    p.point = vacuum->transform().position() + point;
    c.contacts.push_back(p);
    vacuum->OnCollisionEnter(c);
  }
  bool Sad() const { return vacuum->model->child(1)->activeSelf() && !vacuum->model->child(0)->activeSelf(); }
  Roomba* vacuum = nullptr;
  Object* wall = nullptr;
};

TEST_F(RoombaTest, DrivesForwardThenPausesAndTurnsALittle) {
  // From its usual place at z 30 the wall would be reached in under 4 s at 8 units a second,
  // before the pause this test waits for.
  wall->transform().setPosition(Vec3(0, 0.5f, 200));
  Seconds(1);
  EXPECT_EQ(vacuum->speed, Roomba::kDriveSpeed);
  EXPECT_NEAR(vacuum->transform().position().z, 8, 0.3f);
  Seconds(4.2f);
  EXPECT_EQ(vacuum->speed, 0);
  Seconds(0.5f);
  // The sign is the direction of the turn, which may be either.
  EXPECT_EQ(std::abs(vacuum->rotSpeed), 1);
}

TEST_F(RoombaTest, AHitTurnsItAwayAQuarterLessTheAngleAndAQuickSecondHitTurnsItAbout) {
  struct Turn {
    Vec3 contact;  // from the vacuum, in its frame
    float turn;    // expected yaw change, degrees
  };
  // Each hit comes as soon as the last turn ends. 45 degrees to the right: turn left by 45.
  // Straight ahead, under 4 s later: about. Straight ahead again, under 4 s after that: a third
  // quick hit counts as a fresh one, a quarter turn (to the right when the angle is 0).
  for (const Turn& t : {Turn{{1, 0, 1}, -45}, Turn{{0, 0, 1}, 180}, Turn{{0, 0, 1}, 90}}) {
    SCOPED_TRACE(t.turn);
    const float yaw = Yaw();
    Hit(vacuum->transform().rotation() * t.contact);
    Step();
    EXPECT_TRUE(Sad());
    EXPECT_EQ(vacuum->speed, Roomba::kBackSpeed);
    // Half a second before the turn, then 50 degrees a second, then a little slack: 45 degrees
    // take 0.5 + 0.9 + 0.1 = 1.5 s. That puts the second hit well inside the 4 s that make it a
    // quick one.
    Seconds(0.5f + std::abs(t.turn) / 50 + 0.1f);
    const float turned = DeltaAngle(yaw, Yaw());
    // A half turn may be measured as 180 or -180, so only its size is compared there; the other
    // turns must match in direction too.
    EXPECT_NEAR(t.turn == 180 ? std::abs(turned) : turned, t.turn, 2.5f);
    EXPECT_FALSE(Sad());
    EXPECT_EQ(vacuum->speed, Roomba::kDriveSpeed) << "driving again";
  }
}

TEST_F(RoombaTest, TouchingTheBearChangesNothingAndItsHumFollowsTheEffectsVolume) {
  GameManager::sfxVolume = 0.8f;
  Object* bear = Toucher(Vec3(0, 0, -20));
  Seconds(0.5f);
  Hit(Vec3(0, 0, 1), bear);
  Step();
  EXPECT_FALSE(Sad());
  EXPECT_EQ(vacuum->speed, Roomba::kDriveSpeed);
  AudioSource* hum = vacuum->audioSource.get();
  ASSERT_NE(hum, nullptr);
  // The hum plays at a quarter of the effects volume: 0.8 gives 0.2.
  EXPECT_FLOAT_EQ(hum->volume, 0.2f);
  GameManager::pause = true;
  Step();
  EXPECT_TRUE(hum->mute);
  // The flag is static and would outlast this test if left set.
  GameManager::pause = false;
}

TEST_F(RoombaTest, DrivingIntoAWallRealHitsStartTheAvoidTurn) {
  // The wall's near face is at z 29.5 and the vacuum reaches 0.7 ahead of its centre, so they meet
  // at about z 28.8, after 3.6 s. Unlike the tests that call Hit, the contact here comes from the
  // physics step.
  Seconds(4.5f);  // reaches the wall at z 30 within 5 s at 8 units a second
  EXPECT_LT(vacuum->transform().position().z, 30);
  EXPECT_TRUE(vacuum->lastHitTime > 0) << "the first hit of the scene";
}

}  // namespace
