// The endless parkour: the generator's course against its rules for a seed (kinds, moves, pieces,
// coins, pad), and the course laid out in the hall from the templates.
#include "arcade_scene.h"
#include "game/arcade/parkour_generator.h"
#include "game/arcade/arcade_wall_camera.h"
#include "game/camera/camera_manager.h"
#include "game/level/parkour_trigger.h"
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eng::Vec3;
using twk::test::ArcadeSceneTest;
using ArcadeParkourTest = ArcadeSceneTest;

int Count(const ParkourPart& part, ParkourPiece piece) {
  return static_cast<int>(std::count_if(part.pieces.begin(), part.pieces.end(),
                                        [&](const ParkourPlacement& p) { return p.piece == piece; }));
}

// A generator after a reset at `origin`, with the parts that follow until one of `type` comes.
ParkourPart FirstPartOf(ParkourType type, eng::Rng& rng, ParkourGenerator& gen, Vec3* before = nullptr) {
  // Every search begins from a reset, so the very first part, which is Normal, is the one returned
  // when Normal is asked for. The generator is left standing right after the part found, and
  // callers can go on from there. If 200 parts bring no match, the test is marked as failed and an
  // empty part comes back.
  gen.Reset(Vec3(0, 1, 0));
  for (int i = 0; i < 200; ++i) {
    // Read before the call because GeneratePart moves pos on to the start of the next part.
    const Vec3 cursor = gen.pos;
    ParkourPart part = gen.GeneratePart(rng);
    if (part.type == type) {
      if (before) *before = cursor;
      return part;
    }
  }
  ADD_FAILURE() << "no part of kind " << static_cast<int>(type);
  return {};
}

}  // namespace

TEST(ParkourGeneratorTest, TheFirstPartIsNormalOnAStartPlatformAndEveryLaterPartChangesKind) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    eng::Rng rng(seed);
    ParkourGenerator gen;
    gen.Reset(Vec3(2, 1, 3));
    const ParkourPart first = gen.GeneratePart(rng);
    ASSERT_EQ(first.type, ParkourType::Normal) << seed;
    EXPECT_EQ(first.pieces.at(0).piece, ParkourPiece::Platform);
    EXPECT_EQ(first.pieces.at(0).position, Vec3(2, 1, 3)) << "the start platform stands at the origin";
    ParkourType last = first.type;
    // Only neighbours are compared: a kind may come back after another one has been in between.
    for (int i = 0; i < 12; ++i) {
      const ParkourPart part = gen.GeneratePart(rng);
      EXPECT_NE(part.type, last) << "seed " << seed << " part " << i + 1;
      last = part.type;
    }
  }
}

TEST(ParkourGeneratorTest, PartsPayFiveEightFifteenThenThirtyCoinsAndStepsCountTheDifficulty) {
  eng::Rng rng(7);
  ParkourGenerator gen;
  gen.Reset(Vec3(0.0f));
  // A part has 15 steps, so the pay grows from a coin on every third step to one on each (15) and
  // then two on each (30), where it stays.
  const int expected[] = {5, 8, 15, 30, 30, 30};
  for (int i = 0; i < 6; ++i) {
    const ParkourPart part = gen.GeneratePart(rng);
    EXPECT_EQ(static_cast<int>(part.coins.size()), expected[i]) << "part " << i;
    // The difficulty counts steps laid since the reset: 15 after the first part, 30 after the
    // second, 90 after the sixth.
    EXPECT_EQ(gen.difficulty, 15 * (i + 1));
  }
  // A reset starts the pay over.
  gen.Reset(Vec3(0.0f));
  // Five coins again show that the reset clears the difficulty along with the position.
  EXPECT_EQ(gen.GeneratePart(rng).coins.size(), 5u);
}

TEST(ParkourGeneratorTest, TheFirstNormalStepMovesWithinItsWholeTenthRanges) {
  // The bounds start far outside the range, so the first sample replaces them.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  // There are 102 possible tenths across (-51 to 50) and 50 ahead (51 to 100), so 3000 seeds leave
  // ample room for each end to turn up.
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    eng::Rng rng(seed);
    ParkourGenerator gen;
    gen.Reset(Vec3(0.0f));
    const ParkourPart part = gen.GeneratePart(rng);
    // Because the course starts at zero and piece 0 stands there, the position of piece 1 is the
    // move itself.
    const Vec3 step = part.pieces.at(1).position;  // after the start platform
    minX = std::min(minX, step.x), maxX = std::max(maxX, step.x);
    minZ = std::min(minZ, step.z), maxZ = std::max(maxZ, step.z);
    ASSERT_NEAR(step.x * 10, std::round(step.x * 10), 1e-3) << "whole tenths";
  }
  // Both ends are reached and never passed: -5.1 .. 5.0 across, 5.1 .. 10.0 ahead.
  EXPECT_NEAR(minX, -5.1f, 1e-4);
  EXPECT_NEAR(maxX, 5.0f, 1e-4);
  EXPECT_NEAR(minZ, 5.1f, 1e-4);
  EXPECT_NEAR(maxZ, 10.0f, 1e-4);
}

TEST(ParkourGeneratorTest, AVerticalPartClimbsInPlaceAndEndsWithOneWallAcrossItsSteps) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    eng::Rng rng(seed);
    ParkourGenerator gen;
    Vec3 cursor;
    const ParkourPart part = FirstPartOf(ParkourType::Vertical, rng, gen, &cursor);
    ASSERT_EQ(part.pieces.size(), 16u) << "15 steps and the wall";
    float minX = 1e9f, maxX = -1e9f;
    // Starting from the generator's cursor means that the first step's rise is checked as well,
    // not just the fourteen between steps.
    Vec3 prev = cursor;
    for (int i = 0; i < 15; ++i) {
      const Vec3 p = part.pieces[static_cast<std::size_t>(i)].position;
      EXPECT_EQ(part.pieces[static_cast<std::size_t>(i)].piece, ParkourPiece::Platform);
      // Each rise is 3.5 to 4.4, with a little slack for rounding in sums of floats.
      EXPECT_GE(p.y - prev.y, 3.5f - 1e-4f);
      EXPECT_LE(p.y - prev.y, 4.4f + 1e-4f);
      EXPECT_FLOAT_EQ(p.z, prev.z) << "never forward";
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      prev = p;
    }
    // After the loop prev holds the last step, so y0 and prev.y are the bottom and top of the
    // climb.
    const float y0 = part.pieces[0].position.y;
    const ParkourPlacement& wall = part.pieces.back();
    ASSERT_EQ(wall.piece, ParkourPiece::VerticalWall);
    ASSERT_TRUE(wall.scaled);
    // The wall is 4 wider than the span of the step centres and 2 taller, but it is centred on the
    // steps themselves. With steps from x -3 to 5 and y 4 to 60, the scale is 12 by 58 and the
    // centre lies at x 1, y 32.
    EXPECT_NEAR(wall.scale.x, maxX - minX + 4, 1e-4);
    EXPECT_NEAR(wall.scale.y, prev.y + 2 - y0, 1e-4);
    EXPECT_FLOAT_EQ(wall.scale.z, 1);
    EXPECT_NEAR(wall.position.x, (minX + maxX) / 2, 1e-4);
    EXPECT_NEAR(wall.position.y, (y0 + prev.y) / 2, 1e-4);
    // All steps share one z, so taking the last one's puts the wall in the plane of the whole
    // climb.
    EXPECT_FLOAT_EQ(wall.position.z, prev.z);
  }
}

TEST(ParkourGeneratorTest, EachKindPlacesItsOwnPieces) {
  struct Case {
    ParkourType type;
    std::vector<std::pair<ParkourPiece, int>> counts;
  };
  // The counts follow from the 15 steps: water has 14 wet ones and a dry last one, ice has one
  // block each, a rhythm part has a pair of A and B for each step after its dry start, and a
  // normal part has two platforms a step.
  const Case cases[] = {
      {ParkourType::Water, {{ParkourPiece::WaterBlock, 14}, {ParkourPiece::Platform, 1}}},
      {ParkourType::Ice, {{ParkourPiece::IceBlock, 15}}},
      {ParkourType::Rythm, {{ParkourPiece::Platform, 1}, {ParkourPiece::RythmA, 15}, {ParkourPiece::RythmB, 15}}},
      {ParkourType::Normal, {{ParkourPiece::Platform, 30}}},
  };
  for (const Case& c : cases) {
    eng::Rng rng(3);
    ParkourGenerator gen;
    FirstPartOf(c.type, rng, gen);  // skips the start part, which holds its own platform
    // Goes on from the part just found to the next of the same kind, so that even for Normal the
    // part examined is not the one with the start platform. The loop has no limit and relies on
    // the generator coming back to the kind.
    const ParkourPart part = [&] {
      for (;;) {
        ParkourPart p = gen.GeneratePart(rng);
        if (p.type == c.type) return p;
      }
    }();
    std::size_t total = 0;
    for (const auto& [piece, n] : c.counts) {
      EXPECT_EQ(Count(part, piece), n) << "kind " << static_cast<int>(c.type) << " piece " << static_cast<int>(piece);
      total += static_cast<std::size_t>(n);
    }
    // The sum must match too, so a piece of a kind not listed in the case would be noticed.
    EXPECT_EQ(part.pieces.size(), total);
    if (c.type == ParkourType::Water) {
      EXPECT_EQ(part.pieces.back().piece, ParkourPiece::Platform) << "the last step is dry";
    }
    if (c.type == ParkourType::Rythm) {
      EXPECT_EQ(part.pieces.front().piece, ParkourPiece::Platform) << "a dry start";
    }
    for (const ParkourPlacement& p : part.pieces) {
      // Tilt is limited to 20 degrees about x and z, and no piece is turned about y.
      EXPECT_LE(std::fabs(p.euler.x), 20.0f);
      EXPECT_LE(std::fabs(p.euler.z), 20.0f);
      EXPECT_EQ(p.euler.y, 0.0f);
      if (c.type != ParkourType::Ice) {
        EXPECT_EQ(p.euler, Vec3(0.0f)) << "only ice is tilted";
      }
    }
  }
}

TEST(ParkourGeneratorTest, APartEndsWithAPadJustAboveItsLastStepAndTheNextStartsAboveAndAhead) {
  eng::Rng rng(11);
  ParkourGenerator gen;
  gen.Reset(Vec3(0.0f));
  for (int i = 0; i < 4; ++i) {
    const ParkourPart part = gen.GeneratePart(rng);
    // The pad sits 0.75 above the last step, so taking that off gives the step back. With a last
    // step at (1, 4, 20) the pad is at (1, 4.75, 20) and the next part begins from (1, 14, 23).
    const Vec3 last = part.jumpPad - Vec3(0, 0.75f, 0);
    EXPECT_EQ(gen.pos, last + Vec3(0, 10, 3)) << "part " << i;
    // From the fourth part on, every step holds two coins, 2 and 3.5 above it.
    if (i == 3) {
      ASSERT_EQ(part.coins.size(), 30u);
      // With two coins a step, the last two entries belong to the fifteenth step, the lower coin
      // first.
      EXPECT_EQ(part.coins[28], last + Vec3(0, 2, 0));
      EXPECT_EQ(part.coins[29], last + Vec3(0, 3.5f, 0));
    }
  }
}

TEST(ParkourGeneratorTest, TheSameSeedLaysTheSameCourse) {
  // Each call makes its own random source and generator, so nothing carries over from one course
  // to the next and the seed alone decides the result.
  auto lay = [](std::uint32_t seed) {
    eng::Rng rng(seed);
    ParkourGenerator gen;
    gen.Reset(Vec3(0.0f));
    std::vector<Vec3> out;
    for (int i = 0; i < 5; ++i)
      for (const ParkourPlacement& p : gen.GeneratePart(rng).pieces) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(lay(5), lay(5));
  EXPECT_NE(lay(5), lay(6));
}

TEST_F(ArcadeParkourTest, TheHallStartsWithTwoPartsOfCopiesAndEachPartTriggerAddsOne) {
  PlayArcade();
  EXPECT_FALSE(Active("Arcade Blocks")) << "the templates are hidden";
  InfiniteParkour& parkour = Parkour();
  EXPECT_EQ(parkour.difficulty, 30);
  // childCount takes in the template, which stays in the container as child 0 ahead of the copies.
  EXPECT_EQ(CoinCount(), 1 + 5 + 8) << "the template and two parts' coins";
  ASSERT_EQ(LiveChildren("Jump Pads"), 3) << "the template and a pad per part";
  // Child 0 is the template pad, so child 1 belongs to the first part.
  eng::Object* firstPad = Path("Jump Pads")->child(1);
  EXPECT_NEAR(firstPad->transform().position().y, parkour.transform().position().y, 40.0f);
  EXPECT_NE(firstPad->Find("Part Trigger"), nullptr) << "the pad carries the part trigger";
  // The start platform stands where the parkour object does.
  EXPECT_EQ(Path("Parkour")->child(0)->transform().position(), parkour.transform().position());

  // The bear reaching the first pad's trigger lays the third part; the trigger goes.
  eng::Object* trigger = Path("Jump Pads")->child(1)->Find("Part Trigger");
  // Calls the handler directly instead of sending the bear up the course. The third part brings 15
  // steps, from 30 to 45, and pays 15 coins.
  trigger->GetComponent<ParkourTrigger>()->OnTriggerEnter(BearCollider());
  EXPECT_EQ(parkour.difficulty, 45);
  EXPECT_EQ(CoinCount(), 1 + 5 + 8 + 15);
  // The trigger is still a child until the frame ends, so looking for it sooner would find it.
  Frames(1);
  EXPECT_EQ(Path("Jump Pads")->child(1)->Find("Part Trigger"), nullptr);

  // A reset lays two fresh parts and keeps only the templates of the coins and pads.
  parkour.Reset();
  // CoinCount also counts coins waiting for removal, so the frame must pass before the old ones
  // are gone from it.
  Frames(1);
  EXPECT_EQ(parkour.difficulty, 30);
  EXPECT_EQ(CoinCount(), 14);
  EXPECT_EQ(LiveChildren("Jump Pads"), 3);
}

TEST_F(ArcadeParkourTest, AClimbingWallsZoneShowsTheBearFromItsOffsetAndHandsBackOnLeaving) {
  PlayArcade();
  // A wall as the course places it: its zone scales with it.
  eng::Object* wall = eng::World().Instantiate(*Path("Arcade Blocks/Vertical Wall"), Vec3(30, 10, 40), eng::kQuatIdentity,
                                               Path("Parkour"));
  // The wall is stretched before its zone is used, as the zone is a child and takes its size from
  // it.
  wall->transform().setLocalScale(Vec3(12, 16, 1));
  auto* zone = wall->Find("Wall Camera")->GetComponent<ArcadeWallCamera>();
  ASSERT_NE(zone, nullptr);
  CameraManager& cams = *CameraManager::Instance();
  // The bear has not been moved to the wall: entering is only signalled, so the camera position
  // checked below must come from the bear and not from the wall.
  zone->OnTriggerEnter(BearCollider());
  EXPECT_TRUE(zone->isPlayerIn);
  EXPECT_TRUE(cams.waitVCam->object().activeInHierarchy()) << "the cinematic camera is on";
  // The zone lends the camera brain its own blend time, one for entering and another for leaving,
  // so both directions have to set it.
  EXPECT_FLOAT_EQ(cams.brain->defaultBlend, zone->enterDuration);
  // The camera is placed during the frame, not in the trigger call, so its position cannot be
  // checked any earlier.
  Frames(1);
  const Vec3 at = Bear().transform().position() + zone->cameraOffset;
  EXPECT_NEAR(glm::length(cams.waitVCam->transform().position() - at), 0, 1e-3);
  const Vec3 look = cams.waitVCam->transform().forward();
  const Vec3 toHead = glm::normalize(PlayerController::GetHeadPos() - at);
  // A dot product above 0.999 allows an error of about 2.5 degrees.
  EXPECT_GT(glm::dot(look, toHead), 0.999f) << "it looks at the bear's head";

  zone->OnTriggerExit(BearCollider());
  // Leaving switches the camera off within the call, so no frame is needed here.
  EXPECT_FALSE(cams.waitVCam->object().activeInHierarchy());
  EXPECT_FLOAT_EQ(cams.brain->defaultBlend, zone->exitDuration);
}
