// The race: lap coins against the par time, the weld of the track's meshes, the track growing at
// ten pieces a second into one collider, the clock and laps from the waypoints, and the buttons.
#include "arcade_scene.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"
#include "game/arcade/race_button.h"
#include "game/arcade/track_weld.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/timer_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vec3;
using twk::test::ArcadeSceneTest;
using ArcadeRaceTest = ArcadeSceneTest;

// Looks at the direct children alone and reads each one's own flag, so a nested object such as a
// piece's "Road" does not add to the count.
int ActivePieces(const eng::Object* track) {
  int n = 0;
  for (int i = 0; i < track->childCount(); ++i) n += track->child(i)->activeSelf() ? 1 : 0;
  return n;
}

}  // namespace

TEST(RaceLapCoinsTest, ALapPaysLessTheSlowerItIsAgainstPar) {
  struct Case {
    float lap, par;
    int coins;
  };
  // Each row is lap, par, coins. A lap at par pays 25 whether par is 28 or 40. The payout stays
  // between 4 and 30: laps of 48 and 90 against 28 both give 4, laps of 21 and 26.5 both give 30.
  // The pair 26.5 and 26.52 pins the step from 30 down to 29.
  const Case cases[] = {
      {28, 28, 25}, {38, 28, 10}, {48, 28, 4},  {26.5f, 28, 30}, {26.52f, 28, 29},
      {21, 28, 30}, {90, 28, 4},  {0, 16, 30}, {40, 40, 25},
  };
  for (const Case& c : cases) EXPECT_EQ(RaceController::LapCoinCount(c.lap, c.par), c.coins) << c.lap << " against " << c.par;
}

TEST(TrackWeldTest, AVertexFoldsOntoTheFirstKeptVertexWithinTheSquaredThreshold) {
  eng::Mesh m;
  // 0.3 apart (0.09 squared) folds, 0.32 apart (0.1024) stays; C is near B but B was folded into A,
  // so C is compared with A only and stays.
  m.vertices = {Vec3(0, 0, 0), Vec3(0.3f, 0, 0), Vec3(0.6f, 0, 0), Vec3(5, 0, 0), Vec3(5.32f, 0, 0), Vec3(0, 0, 1)};
  // Every vertex is used at least once, so a wrong index for any of the six shows up in the
  // comparison below.
  m.triangles = {0, 3, 5, 1, 4, 5, 2, 3, 5};
  WeldVertices(m, 0.1f);
  ASSERT_EQ(m.vertices.size(), 5u);
  EXPECT_EQ(m.vertices[0], Vec3(0, 0, 0));
  EXPECT_EQ(m.vertices[1], Vec3(0.6f, 0, 0)) << "first-seen order";
  // The old indices 0 to 5 become 0, 0, 1, 2, 3, 4. The second triangle (1, 4, 5) therefore reads
  // (0, 3, 4), starting at the vertex its first corner was folded onto.
  EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 2, 4, 0, 3, 4, 1, 2, 4}));
  std::string why;
  EXPECT_TRUE(m.Valid(&why)) << why;
  // The mesh was built without normals, so the weld itself has to leave one for each kept vertex.
  EXPECT_EQ(m.normals.size(), m.vertices.size());
  EXPECT_FLOAT_EQ(m.bounds().Max().x, 5.32f);
}

TEST_F(ArcadeRaceTest, ATrackGrowsAtTenPiecesASecondThenBecomesOneWeldedCollider) {
  PlayArcade();
  RaceController& race = Race();
  const eng::Object* track = race.Track(2);
  const int pieces = track->childCount();
  race.SelectTrack(2);
  EXPECT_FALSE(Active("Race/Tracks/Track 0")) << "only the chosen track shows";
  EXPECT_EQ(ActivePieces(track), 1);
  Seconds(0.5f);
  // Half a second at ten a second gives five pieces; the tolerance of one allows for where the
  // frame steps fall.
  EXPECT_NEAR(ActivePieces(track), 5, 1) << "ten pieces a second";
  // Pieces are switched on in child order, so the last active child is the newest. It stretches
  // along z only, which is why y is already 1.
  const eng::Transform& growing = track->child(ActivePieces(track) - 1)->transform();
  EXPECT_LT(growing.localScale().z, 1.0f);
  EXPECT_FLOAT_EQ(growing.localScale().y, 1.0f);
  // Comes on top of the half second above, so the last piece has time to reach full length before
  // the scales are checked.
  Seconds(static_cast<float>(pieces) / 10.0f);
  EXPECT_EQ(ActivePieces(track), pieces);
  for (int i = 0; i < pieces; ++i) EXPECT_FLOAT_EQ(track->child(i)->transform().localScale().z, 1.0f) << i;

  // The collider is every road piece's box in world space, their shared corners welded.
  const auto& collider = On<eng::MeshCollider>("Track Collider");
  // A box is 12 triangles of 3 indices, hence 36, and has 4 corners on each of 6 faces, hence 24
  // vertices. Welding merges vertices but must drop no triangle.
  EXPECT_EQ(collider.triangles.size(), static_cast<std::size_t>(pieces) * 36);
  EXPECT_LT(collider.vertices.size(), static_cast<std::size_t>(pieces) * 24) << "welded";
  const Vec3 road = track->child(1)->Find("Road")->transform().position();
  bool near = false;
  // One vertex within 4 in x and 6 in z of the second piece's road is enough to pass.
  for (const Vec3& v : collider.vertices) near |= std::fabs(v.x - road.x) < 4 && std::fabs(v.z - road.z) < 6;
  EXPECT_TRUE(near) << "vertices in world space";
}

TEST_F(ArcadeRaceTest, CollidersAndRingsOfATrackAreLeftOutOfItsMesh) {
  PlayArcade();
  eng::Object* track = Race().Track(0);
  // Taken before the two copies are added; the count must come out the same with them under the
  // track.
  const std::size_t before = CombineTrackMeshes(*track)->vertices.size();
  for (const char* name : {"ring", "Barrier"}) {
    eng::Object* extra = eng::World().Instantiate(*track->child(0), track);
    extra->setName(name);
    // Each copy tests one reason to be left out: this one's road gets a collider, the other's road
    // is called "ring". The names are compared as std::string because == on two const char*
    // compares addresses.
    if (std::string(name) == "Barrier") extra->Find("Road")->AddComponent<eng::BoxCollider>();
    if (std::string(name) == "ring") extra->Find("Road")->setName("ring");
  }
  EXPECT_EQ(CombineTrackMeshes(*track)->vertices.size(), before);
}

TEST_F(ArcadeRaceTest, TheFirstPassOfWaypoint0StartsTheClockAndEachLapPaysAgainstPar) {
  PlayArcade();
  Seconds(3);  // track 0 stands and the race is reset
  RaceController& race = Race();
  ASSERT_FALSE(race.raceStarted);
  EXPECT_EQ(race.nextWaypoint, 0);
  EXPECT_TRUE(Active("Race/Waypoints/Waypoint 0"));
  EXPECT_FALSE(Active("Race/Waypoints/Waypoint 1"));

  // Also the child index of the first lap coin under "Coins", which the position loop below relies
  // on.
  const int base = CoinCount();  // the template and the parkour's coins
  race.WaypointTriggered();
  EXPECT_TRUE(race.raceStarted);
  EXPECT_EQ(race.nextWaypoint, 1);
  EXPECT_EQ(CoinCount(), base) << "no lap yet";
  EXPECT_TRUE(Active("Race/Waypoints/Waypoint 1"));
  EXPECT_FALSE(Active("Race/Waypoints/Waypoint 0"));
  Seconds(1);
  EXPECT_NEAR(race.time, 1.0f, 0.02f);

  // Round the loop with a 28 s lap: par on track 0 pays 25.
  for (int i = 0; i < 3; ++i) race.WaypointTriggered();
  // Set just before the closing call with no frame in between, so the lap counts as exactly 28 s.
  race.time = 28;
  race.WaypointTriggered();
  EXPECT_EQ(CoinCount(), base + 25);
  EXPECT_FLOAT_EQ(race.bestTime, 28);
  EXPECT_FLOAT_EQ(race.time, 0);
  // Lap coins stand in two files ahead of the race object, 4 apart.
  const Vec3 origin = race.transform().position();
  for (int i = 0; i < 25; ++i) {
    const Vec3 p = Path("Coins")->child(base + i)->transform().position() - origin;
    // Even coins form the file at x = -1, odd ones lie anywhere from 0 to 1.9.
    if (i % 2 == 0) EXPECT_FLOAT_EQ(p.x, -1) << i;
    else {
      EXPECT_GE(p.x, -1e-5f) << i;
      EXPECT_LE(p.x, 1.9f + 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(p.y, 2);
    // The integer division puts coins in pairs: 0 and 1 at z = 5, 2 and 3 at z = 9, and the last,
    // 24, alone at z = 53.
    EXPECT_FLOAT_EQ(p.z, 5 + 4 * static_cast<float>(i / 2));
  }

  // A slower lap pays less and keeps the best.
  for (int i = 0; i < 3; ++i) race.WaypointTriggered();
  race.time = 38;
  race.WaypointTriggered();
  EXPECT_EQ(CoinCount(), base + 25 + 10);
  EXPECT_FLOAT_EQ(race.bestTime, 28);
  // The clock's text is compared after a frame has run, with race.time read at the same moment.
  Frames(1);
  EXPECT_EQ(On<eng::Text>("Race/Clock/Text").text,
            TimerManager::SecondToTime(race.time, true) + "\n" + TimerManager::SecondToTime(28, true));

  // A reset clears the clock and the best.
  race.Reset();
  EXPECT_FALSE(race.raceStarted);
  EXPECT_EQ(race.bestTime, 0);
  EXPECT_EQ(race.nextWaypoint, 0);
  // No frame runs after Reset, so Reset itself must rewrite the text. A best time of 0 shows as
  // zero time.
  EXPECT_EQ(On<eng::Text>("Race/Clock/Text").text,
            TimerManager::SecondToTime(0, true) + "\n" + TimerManager::SecondToTime(0, true));
}

TEST_F(ArcadeRaceTest, NoLapCoinsComeWhileTwoHundredObjectsLieUnderCoins) {
  PlayArcade();
  Seconds(3);
  eng::Object* coins = Path("Coins");
  while (coins->childCount() < 200) eng::World().Instantiate(*coins->child(0), coins);
  RaceController& race = Race();
  // The first call starts the clock and the fifth closes a lap, which would pay coins if fewer
  // objects lay there.
  for (int i = 0; i < 5; ++i) race.WaypointTriggered();
  EXPECT_EQ(coins->childCount(), 200);
}

TEST_F(ArcadeRaceTest, AButtonBuildsItsTrackUnderAnOverviewShotAndTheShownTracksButtonDoesNothing) {
  PlayArcade();
  RaceController& race = Race();
  auto& button = On<RaceButton>("Race Buttons/Race Button 2");
  // Tracks count from 0, so "Race Button 2" carries track 1.
  ASSERT_EQ(button.track, 1);
  button.OnTriggerEnter(BearCollider());
  EXPECT_EQ(race.currentTrack, 1);
  const Cinematic* shot = CinematicManager::instance->CurrentShot();
  ASSERT_NE(shot, nullptr);
  // Build time at ten pieces a second plus half a second: a track of 20 pieces would give 2.5 s.
  EXPECT_FLOAT_EQ(shot->duration, static_cast<float>(race.PieceCount(1)) / 10.0f + 0.5f);
  EXPECT_EQ(shot->cameraMode, CameraMode::Wait);
  EXPECT_EQ(shot->position, Vec3(50, 130, 0));
  EXPECT_EQ(shot->rotation, Vec3(40, 270, 0));

  // Ends the first shot, so that a shot found after the second press could only come from that
  // press.
  CinematicManager::instance->EndCinematic();
  Seconds(0.3f);
  const int shown = ActivePieces(race.Track(1));
  button.OnTriggerEnter(BearCollider());
  EXPECT_EQ(CinematicManager::instance->CurrentShot(), nullptr) << "no second shot";
  Frames(1);
  // A restarted build would fall back to a single piece, as a fresh selection does.
  EXPECT_GE(ActivePieces(race.Track(1)), shown) << "the build goes on";
}
