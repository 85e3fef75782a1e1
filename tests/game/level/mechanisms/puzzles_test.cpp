// The sliding puzzle and its reset pad, the ball chute, the sphinx's nose and the temple path.
#include "engine/audio/clip.h"
#include "engine/camera/camera.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/level/puzzles/sliding_puzzle.h"
#include "game/level/puzzles/sliding_puzzle_piece.h"
#include "game/level/puzzles/sliding_puzzle_reset.h"
#include "game/level/puzzles/spawn_puzzle_ball.h"
#include "game/level/puzzles/sphinx_nose.h"
#include "game/level/puzzles/temple_button.h"
#include "game/level/puzzles/temple_path.h"
#include "mechanism_fixture.h"

#include <glm/gtx/norm.hpp>

#include <array>
#include <limits>
#include <map>
#include <queue>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Cell = std::array<int, 2>;
using Layout = std::array<Cell, SlidingPuzzle::kPieces>;

// Tests the puzzle mechanisms by building each from bare objects and driving it with touches and
// stepped time. The sliding puzzle is checked through its cells, from single moves up to a full
// solution found by search. The ball chute, the sphinx's nose and the temple path are checked
// through what appears, falls, fades or is destroyed. In the solved layout below, piece i sits at
// column i % 3 and row i / 3, so piece 5 is at (2, 1) and cell (2, 2) is left empty.
constexpr Layout kSolved{{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}};

class SlidingPuzzleTest : public twk::test::MechanismTest {
 protected:
  // The puzzle at `pos` with its pieces at `layout`, the empty cell at `empty`, a reset pad 6
  // units in front and a key buried below.
  SlidingPuzzle* Puzzle(const Layout& layout, Cell empty, const Vec3& pos = Vec3(0.0f), float yaw = 0) {
    // The key is a separate root object, so it does not turn with the puzzle. Starting 3 units
    // below makes its later rise above the puzzle easy to tell.
    key = Empty("Key", pos - Vec3(0, 3, 0));
    Object* root = Make("Sliding Puzzle", pos, [&](Object& o) {
      o.transform().setLocalEulerAngles(Vec3(0, yaw, 0));
      auto* zone = o.AddComponent<BoxCollider>();
      zone->isTrigger = true;
      // The zone reaches 4.5 units from the centre on each side. The reset pad's centre, at local
      // z -7, lies outside it.
      zone->size = Vec3(9, 3, 9);
      puzzle = o.AddComponent<SlidingPuzzle>();
      puzzle->key = key;
      puzzle->emptyX = empty[0];
      puzzle->emptyY = empty[1];
    });
    // Pieces are the root's first children, in order, so piece i is child i. The reset pad follows
    // them; adding any child before the pieces would break CellOfPiece and the child(7) lookups.
    for (int i = 0; i < SlidingPuzzle::kPieces; ++i)
      Make("Piece " + std::to_string(i), SlidingPuzzle::CellPosition(layout[i][0], layout[i][1]), [](Object& o) {
        auto* box = o.AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(2.6f, 1, 2.6f);
        o.AddComponent<SlidingPuzzlePiece>();
      }, root);
    Make("Reset Pad", Vec3(0, 0, -7), [](Object& o) {
      o.AddComponent<BoxCollider>()->isTrigger = true;
      o.AddComponent<SlidingPuzzleReset>();
    }, root);
    return puzzle;
  }
  // Reads the local position, so the result does not depend on where the puzzle stands or how it
  // is turned.
  Cell CellOfPiece(int i) const { return SlidingPuzzle::CellOf(puzzle->object().child(i)->transform().localPosition()); }
  Layout Cells() const {
    Layout out{};
    for (int i = 0; i < SlidingPuzzle::kPieces; ++i) out[std::size_t(i)] = CellOfPiece(i);
    return out;
  }
  // Declaring this name hides the fixture's object builder of the same name; the using line below
  // brings the builder back, and the argument list tells them apart.
  Cell Empty() const { return {puzzle->emptyX, puzzle->emptyY}; }
  using MechanismTest::Empty;

  // Points at the puzzle built last; a test that builds several replaces it each time. The runtime
  // owns the object.
  SlidingPuzzle* puzzle = nullptr;
  Object* key = nullptr;
};

TEST_F(SlidingPuzzleTest, CellsMapToTheGridAndReadBackFromNearbyPositions) {
  // Cells are 3 units apart and x runs against the columns: x = 3 - 3 * column and z = 3 * row -
  // 3. Cell (0, 0) is therefore at (3, 0, -3) and the middle cell at the origin.
  EXPECT_EQ(SlidingPuzzle::CellPosition(0, 0), Vec3(3, 0, -3));
  EXPECT_EQ(SlidingPuzzle::CellPosition(2, 2), Vec3(-3, 0, 3));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const Vec3 p = SlidingPuzzle::CellPosition(c, r);
      // A piece that stops slightly short of its cell, or sits at another height, must still read
      // back as that cell.
      for (const Vec3& off : {Vec3(0.0f), Vec3(0.019f, 0, -0.019f), Vec3(-0.019f, 0.3f, 0.019f)})
        EXPECT_EQ(SlidingPuzzle::CellOf(p + off), (Cell{c, r})) << c << "," << r;
    }
}

// The true cases cover a neighbour on each of the four sides. The false ones are a diagonal and
// two cells at distance two, along a row and along the other row.
TEST_F(SlidingPuzzleTest, APieceMovesOnlyIntoANeighbouringEmptyCell) {
  struct Case {
    Cell piece, empty;
    bool moves;
  };
  // Piece 0 is the touched one; the others fill the rest of the grid.
  for (const Case& c : {Case{{1, 2}, {2, 2}, true}, Case{{2, 1}, {2, 2}, true}, Case{{1, 1}, {0, 1}, true},
                        Case{{1, 1}, {1, 0}, true}, Case{{1, 1}, {2, 2}, false}, Case{{0, 2}, {2, 2}, false},
                        Case{{0, 0}, {2, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << "piece " << c.piece[0] << "," << c.piece[1] << " empty " << c.empty[0] << ","
                                    << c.empty[1]);
    Layout layout{};
    layout[0] = c.piece;
    std::size_t next = 1;
    // Seven cells remain once the piece and the empty cell are left out, filling entries 1 to 7
    // exactly. If the two were the same cell, eight would remain and the last write would run past
    // the array.
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row)
        if (Cell{col, row} != c.piece && Cell{col, row} != c.empty) layout[next++] = {col, row};
    Puzzle(layout, c.empty);
    puzzle->MovePiece(0);
    Seconds(1);
    // A move is a swap: the piece takes the empty cell and the empty cell becomes the one the
    // piece left. A refused move changes neither.
    EXPECT_EQ(CellOfPiece(0), c.moves ? c.empty : c.piece);
    EXPECT_EQ(Empty(), c.moves ? c.piece : c.empty);
    // The next pass builds a new puzzle in the same place, so this one is switched off and gives
    // up its name.
    puzzle->object().SetActive(false);
    puzzle->object().setName("done");
  }
}

TEST_F(SlidingPuzzleTest, ASlidingPieceIgnoresTheBearUntilItHasArrived) {
  Layout layout = kSolved;
  Puzzle(layout, {2, 2});
  auto* box = puzzle->object().child(7)->GetComponent<BoxCollider>();
  // The piece's collider is off while it slides and on again after arrival, so a touch on the way
  // cannot start another move.
  puzzle->MovePiece(7);  // (1, 2) -> (2, 2)
  Step();
  EXPECT_FALSE(box->enabled());
  Seconds(1);
  EXPECT_TRUE(box->enabled());
  EXPECT_NEAR(puzzle->object().child(7)->transform().localPosition().x, -3.0f, SlidingPuzzlePiece::kArrived);
}

TEST_F(SlidingPuzzleTest, TheWinIsCheckedHalfASecondAfterTheLastTouchEvenOneThatMovedNothing) {
  Puzzle(kSolved, {2, 2});
  // The puzzle is already solved and a diagonal piece cannot move, so the delay of the check is
  // the only thing under test.
  puzzle->MovePiece(4);  // (1, 1): diagonal to the empty corner
  Seconds(0.4f);
  puzzle->MovePiece(4);
  Seconds(0.4f);
  EXPECT_FALSE(puzzle->win) << "the first check was put off by the second touch";
  EXPECT_EQ(Cells(), kSolved);
  // The second touch came at 0.4 s and restarted the half-second wait. At 0.8 s only 0.4 s of it
  // have passed, so there is no win yet; at 0.94 s it is 0.54 s and the check has run.
  Seconds(0.14f);
  EXPECT_TRUE(puzzle->win);
  EXPECT_EQ(key->transform().position(), puzzle->transform().position() + Vec3(0, 4, 0));
}

TEST_F(SlidingPuzzleTest, ASolvedPuzzleIgnoresPiecesAndTheResetPad) {
  Puzzle(kSolved, {2, 2});
  // Calling the check directly skips the half-second wait.
  puzzle->CheckForWin();
  ASSERT_TRUE(puzzle->win);
  // Piece 7 is next to the empty cell and would slide if the puzzle were not already won.
  puzzle->MovePiece(7);
  Object* bear = Toucher(Vec3(0, 0, -7));
  Seconds(1);
  EXPECT_EQ(Cells(), kSolved);
  EXPECT_EQ(Empty(), (Cell{2, 2}));
  bear->transform().setPosition(Vec3(0, 0, -20));
}

TEST_F(SlidingPuzzleTest, TheResetPadLaysOutASolvableShuffleThatTheBearCanSolve) {
  Layout shuffled = kSolved;
  // Exchanging two pieces with the empty cell in place is an odd permutation, which no sequence of
  // slides can undo. The puzzle can be solved below only because the pad laid out a different
  // arrangement.
  std::swap(shuffled[0], shuffled[1]);
  Puzzle(shuffled, {2, 2});
  Object* bear = Toucher(Vec3(0, 0, -7));
  Seconds(1);
  Layout reset{};
  for (std::size_t i = 0; i < reset.size(); ++i) reset[i] = SlidingPuzzle::kResetLayout[i];
  EXPECT_EQ(Cells(), reset);
  EXPECT_EQ(Empty(), (Cell{2, 2}));
  bear->transform().setPosition(Vec3(0, 0, -20));
  Step();

  // Solve it by the shortest sequence of touches, each a piece next to the empty cell.
  using State = std::array<int, 9>;  // piece by cell index col + 3 row, -1 empty
  State start{};
  start.fill(-1);
  // Turns the list of cells by piece into a list of pieces by cell. A piece at (2, 1) goes to
  // index 2 + 3 * 1 = 5.
  for (int i = 0; i < 8; ++i) start[std::size_t(reset[std::size_t(i)][0] + 3 * reset[std::size_t(i)][1])] = i;
  State goal{};
  for (int i = 0; i < 8; ++i) goal[std::size_t(i)] = i;
  goal[8] = -1;
  // For each layout reached, holds the layout it came from and the piece that was moved. The
  // start's -1 is a filler that the walk back never reads.
  std::map<State, std::pair<State, int>> from{{start, {start, -1}}};
  std::queue<State> open;
  open.push(start);
  // A breadth-first search: layouts are taken in order of their number of moves, so the first
  // route to the goal is a shortest one. It ends at the goal or when no new layout is left.
  while (!open.empty() && !from.count(goal)) {
    const State s = open.front();
    open.pop();
    int e = 0;
    while (s[std::size_t(e)] != -1) ++e;
    for (int d : {-1, 1, -3, 3}) {
      const int n = e + d;
      // Steps of 3 change the row and need only the range check. Steps of 1 must also stay in the
      // row: from index 2, stepping to 3 would jump from the end of row 0 to the start of row 1.
      if (n < 0 || n > 8 || (std::abs(d) == 1 && n / 3 != e / 3)) continue;
      State t = s;
      std::swap(t[std::size_t(e)], t[std::size_t(n)]);
      // emplace inserts only unseen layouts, so none is queued twice and the first, shortest route
      // to each is kept.
      if (from.emplace(t, std::make_pair(s, s[std::size_t(n)])).second) open.push(t);
    }
  }
  ASSERT_TRUE(from.count(goal)) << "the reset layout cannot be solved";
  std::vector<int> touches;
  // Walks back from the goal and puts each piece in front, which leaves the touches in playing
  // order.
  for (State s = goal; s != start; s = from[s].first) touches.insert(touches.begin(), from[s].second);
  // A full second between touches lets the piece arrive and the win check run. The shortest route
  // meets the solved layout only at its end, so no earlier check can win and block the remaining
  // moves.
  for (int piece : touches) {
    puzzle->MovePiece(piece);
    Seconds(0.2f);  // not yet checked
    Seconds(0.8f);  // arrived
  }
  EXPECT_EQ(Cells(), kSolved);
  EXPECT_TRUE(puzzle->win);
}

TEST_F(SlidingPuzzleTest, TheBearOnThePuzzleGetsTheCameraStraightDownAndLeavingGivesItBack) {
  Rig();
  Puzzle(kSolved, {2, 2}, Vec3(10, 0, 0), 90);
  CameraManager* cams = CameraManager::Instance();
  Object* bear = Toucher(Vec3(10, 0, 0));
  Step(2);
  ASSERT_TRUE(puzzle->isPlayerIn);
  Transform& cam = cams->waitVCam->transform();
  EXPECT_TRUE(cams->waitVCam->object().activeInHierarchy());
  // The camera stands at (0, 12.5, 3) in the puzzle's own axes. Turned by the puzzle's yaw of 90
  // degrees and moved to x = 10, that becomes (13, 12.5, 0); the camera's yaw is the puzzle's plus
  // 180, facing back over it.
  EXPECT_NEAR(glm::distance(cam.position(), Vec3(13, 12.5f, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(cam.rotation(), Euler(Vec3(80, 270, 0))), 0.0f, 0.01f);
  bear->transform().setPosition(Vec3(10, 0, 30));
  Step(2);
  EXPECT_FALSE(cams->waitVCam->object().activeInHierarchy());
}

// ---- the ball chute -----------------------------------------------------------------------------

class BallChuteTest : public twk::test::MechanismTest {
 protected:
  SpawnPuzzleBall* Chute(const Vec3& ballAt, const Vec3& keyAt) {
    Object* ball = Make("Ball", ballAt, [](Object& o) {
      o.AddComponent<SphereCollider>();
      o.AddComponent<Rigidbody>();
      o.SetActive(false);
    });
    // Make activates what it builds, so the ball is switched off again here, before any frame
    // runs. It serves only as the template for the balls the chute drops.
    ball->SetActive(false);
    Object* k = Empty("Chute Key", keyAt);
    SpawnPuzzleBall* chute = nullptr;
    Make("Chute", Vec3(0.0f), [&](Object& o) {
      o.AddComponent<BoxCollider>()->isTrigger = true;
      chute = o.AddComponent<SpawnPuzzleBall>();
      chute->ball = ball;
      chute->key = k;
    });
    return chute;
  }
};

TEST_F(BallChuteTest, ATouchDropsAFreshBallThatVanishesBelowHeightZeroAndATouchReplacesIt) {
  SpawnPuzzleBall* chute = Chute(Vec3(20, 5, 0), Vec3(-50, 0, 0));
  Object* bear = Toucher(Vec3(0, 0, -5));
  Step();
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  Object* first = chute->lastBall.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_NEAR(first->transform().position().x, 20.0f, 1e-4f);
  EXPECT_FALSE(chute->ball->activeSelf()) << "the placed ball stays a template";
  // A handle turns false when its object is destroyed, so it can still be tested after the ball is
  // replaced, when the raw pointer must no longer be used.
  const Handle<Object> firstHandle(first);
  bear->transform().setPosition(Vec3(0, 0, -5));
  Step(2);
  bear->transform().setPosition(Vec3(0.0f));
  Step(2);
  EXPECT_FALSE(firstHandle) << "replaced";
  const Handle<Object> second = chute->lastBall;
  ASSERT_TRUE(second);
  Seconds(2);  // pressed down at 100 N on 1 kg, it is far below 0 by now
  EXPECT_FALSE(second);
  // The chute's own handle must empty too, not only the copy held here.
  EXPECT_FALSE(chute->lastBall);
}

TEST_F(BallChuteTest, ABallReachingTheKeySendsTheKeyIntoTheBearOnce) {
  Ground();
  Player(Vec3(-6, 0.9f, 0));
  // The key stands where the ball lands.
  SpawnPuzzleBall* chute = Chute(Vec3(8, 2, 0), Vec3(8, 0.5f, 0));
  Object* bear = Toucher(Vec3(0.0f));
  Step(2);
  bear->transform().setPosition(Vec3(0, 0, -30));
  ASSERT_TRUE(chute->lastBall);
  Seconds(0.5f);
  EXPECT_TRUE(chute->keyCollected);
  Seconds(1);
  EXPECT_LT(glm::distance(chute->key->transform().position(), Pos()), 0.5f);
}

// ---- the sphinx's nose --------------------------------------------------------------------------

using SphinxNoseTest = twk::test::MechanismTest;

TEST_F(SphinxNoseTest, TheSphinxNoseFallsOnceAtItsOwnSpeedThenBurstsAndGoes) {
  GameManager::instance->soundPrefab = "One Shot Sound";
  GameManager::sfxVolume = 1;
  Object* face = Empty("Sphinx", Vec3(0, 10, 0));
  std::array<ParticleSystem*, 2> dust{};
  // The dust hangs on the face and not on the nose, so it can still play after the nose has been
  // destroyed.
  for (std::size_t i = 0; i < 2; ++i)
    Make("Dust " + std::to_string(i), Vec3(0, -2, 0), [&](Object& o) { (dust[i] = o.AddComponent<ParticleSystem>())->playOnAwake = false; },
         face);
  SphinxNose* nose = nullptr;
  Make("Nose", Vec3(0.3f, 0.2f, 0), [&](Object& o) {
    o.AddComponent<BoxCollider>();
    nose = o.AddComponent<SphinxNose>();
    nose->fallDistance = -2;
    nose->particles1 = dust[0];
    nose->particles2 = dust[1];
    nose->breakSound = AudioClip::Load("level/stone_break");
  }, face);
  Step();
  EXPECT_EQ(nose->transform().localPosition(), Vec3(0.0f)) << "seated on its mount";
  const Handle<Object> noseObject(&nose->object());
  const auto sounds = [this] {
    int n = 0;
    for (auto& r : rt->roots()) n += r->name() == "One Shot Sound";
    return n;
  };
  // The bear stands on it for a second: a call every physics step.
  for (int i = 0; i < 50; ++i) {
    nose->OnPlayerCollision();
    Step();
  }
  EXPECT_NEAR(nose->transform().localPosition().y, -1.2f, 0.05f) << "1.2 units a second, not faster";
  EXPECT_FALSE(nose->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(sounds(), 1);
  EXPECT_FALSE(dust[0]->isPlaying());
  // The fall of 2 units takes about 1.67 s, so after 2 s in all the nose has landed, set off both
  // dust systems and been destroyed.
  Seconds(1);
  EXPECT_FALSE(noseObject);
  EXPECT_TRUE(dust[0]->isPlaying());
  EXPECT_TRUE(dust[1]->isPlaying());
}

// ---- the temple path ----------------------------------------------------------------------------

class TemplePathTest : public twk::test::MechanismTest {
 protected:
  // The activation time is static and shared by all segments. Minus infinity means never
  // activated, since any time measured from it lies outside the fade; TearDown sets it again so
  // that nothing carries over to other tests.
  void SetUp() override {
    MechanismTest::SetUp();
    TemplePath::lastActivation = -std::numeric_limits<double>::infinity();
  }
  void TearDown() override {
    TemplePath::lastActivation = -std::numeric_limits<double>::infinity();
    MechanismTest::TearDown();
  }
  TemplePath* Segment(const Vec3& pos) {
    TemplePath* seg = nullptr;
    Make("Segment", pos, [&](Object& o) {
      o.AddComponent<MeshFilter>()->sharedMesh = Primitive(PrimitiveType::Cube);
      auto* r = o.AddComponent<MeshRenderer>();
      auto m = std::make_shared<Material>();
      m->setColor(Color(0.2f, 0.8f, 0.9f, 1));
      r->sharedMaterials = {m};
      auto* src = o.AddComponent<AudioSource>();
      src->clip = AudioClip::Load("level/temple_path");
      seg = o.AddComponent<TemplePath>();
      seg->opacityCurve = Curve::Linear(0, 1, 1, 0);
    });
    return seg;
  }
  // Returns -1 while the segment has no material yet, so an unprepared segment is not mistaken for
  // a hidden one at 0.
  static float Alpha(TemplePath* s) { return s->mat ? s->mat->color().a : -1; }
};

TEST_F(TemplePathTest, ThePathStaysHiddenUntilTheBearStandsOnAButtonThenFadesOverFiveSeconds) {
  GameManager::sfxVolume = 0.5f;
  TemplePath* a = Segment(Vec3(5, 0, 0));
  TemplePath* b = Segment(Vec3(7, 0, 0));
  TempleButton* button = nullptr;
  Make("Button", Vec3(0.0f), [&](Object& o) {
    o.AddComponent<BoxCollider>()->isTrigger = true;
    button = o.AddComponent<TempleButton>();
  });
  // Only the first segment is linked to the button. The second must light up as well, through the
  // shared activation time.
  button->path = a;
  Seconds(2);
  EXPECT_EQ(Alpha(a), 0.0f) << "never stood on: hidden from the scene's first frame";
  EXPECT_EQ(a->mat->color().g, 0.8f) << "its authored colour";
  Object* bear = Toucher(Vec3(0.0f));
  Seconds(1);
  EXPECT_NEAR(Alpha(a), 1.0f, 0.02f);
  EXPECT_NEAR(Alpha(b), 1.0f, 0.02f) << "every segment together";
  bear->transform().setPosition(Vec3(0, 0, -10));
  Step(2);
  EXPECT_TRUE(a->source->isPlaying()) << "stepping off restarts the sound";
  EXPECT_EQ(a->source->volume, 0.5f);
  // Standing on the button holds the path at full opacity, so the fade is timed from stepping off.
  // About 2.54 of 5 s have passed here, which the falling line turns into roughly 0.49.
  Seconds(2.5f);
  EXPECT_NEAR(Alpha(b), 0.5f, 0.03f);
  Seconds(3);
  EXPECT_NEAR(Alpha(b), 0.0f, 0.03f);
  // The final value need not be exactly 0: the last colour written belongs to the last frame
  // inside the five seconds, and one frame is worth 0.004. It is compared with itself a second
  // later instead.
  const float last = Alpha(b);
  Seconds(1);
  EXPECT_EQ(Alpha(b), last) << "outside the window the last colour stays";
}

TEST_F(TemplePathTest, AnActivationLeftFromAnEarlierSceneDoesNotShowThisOne) {
  Seconds(1);
  // By elapsed time alone, 1.5 of the 5 s would have passed at the check below and the segment
  // would show at about 0.7. It stays hidden because the activation is older than the scene's
  // start.
  TemplePath::lastActivation = eng::Time::time() - 0.5;  // as if set just before this scene began
  rt->clock().sceneStart = eng::Time::time();
  TemplePath* seg = Segment(Vec3(0.0f));
  Seconds(1);
  EXPECT_EQ(Alpha(seg), 0.0f);
}

}  // namespace
