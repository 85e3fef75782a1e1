/*
 * Runs the maze game as a state machine on currentScreen: StartGame enters play, Update ends it at
 * the goal, and a won game can be started again. The 2D body does the real moving and Update
 * copies its snapped position to the sprite. FixedUpdate clears the speed and Input sets it again,
 * so the player moves only while a button keeps reporting.
 */
#include "game/progression/tv/tv_game.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "game/progression/mission_manager.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(TVGame) {
  t.field("map", &TVGame::map);
  t.field("whitePixel", &TVGame::whitePixel);
  t.field("playerBody", &TVGame::playerBody);
  t.field("playerSprite", &TVGame::playerSprite);
  t.field("bee1", &TVGame::bee1);
  t.field("bee2", &TVGame::bee2);
  t.field("realKey", &TVGame::realKey);
  t.field("spawnPoint", &TVGame::spawnPoint);
  t.field("vurezePos", &TVGame::vurezePos);
  t.state("currentScreen", &TVGame::currentScreen);
  t.state("beeOffset", &TVGame::beeOffset);
  t.method("StartGame", &TVGame::StartGame);
  t.method("Input", &TVGame::Input);
  t.method("ResetPlayer", &TVGame::ResetPlayer);
  t.method("EndGame", &TVGame::EndGame);
}

namespace {
constexpr eng::Vec3 kKeyOut{0, -2, 1};  // in front of and below the screen
}

// Example: 0.25 * 6 = 1.5 rounds to the even 2 and gives 0.333.
float TVGame::Snap(float v) { return std::nearbyint(v * kSnap) / kSnap; }

// Cells outside the maze read as wall. The column needs its own check, because column 10 of row 0
// would give index 10, a valid entry that belongs to row 1; a bad row already pushes the index out
// of range.
int TVGame::GetPixel(int column, int row) const {
  const int i = column + kColumns * row;
  if (column < 0 || column >= kColumns || i < 0 || i >= static_cast<int>(map.size())) return 1;
  return map[static_cast<std::size_t>(i)];
}

int TVGame::WallCount() const {
  int n = 0;
  for (std::uint8_t c : map) n += c == 1;
  return n;
}

void TVGame::Start() {
  if (MissionManager::IsMissionValid()) {
    eng::Destroy(this);
    return;
  }
  eng::Object* screen = object().childCount() > 1 ? object().child(1) : &object();
  const eng::Vec3 tv = transform().position();
  const eng::Quat facing = eng::Euler(eng::Vec3(0, 180, 0));
  if (whitePixel.empty()) return;
  // The offsets centre the grid on the TV: x runs from 5.4 down to 5.4 - 1.2 * 9 = -5.4, and y
  // from 4.2 down to 4.2 - 1.2 * 7 = -4.2.
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      if (GetPixel(x, y) == 1)
        eng::World().Instantiate(whitePixel, tv + eng::Vec3(5.4f - kCell * x, 4.2f - kCell * y, 0.02f), facing, screen);
}

void TVGame::Update() {
  if (currentScreen != kPlaying) return;
  eng::Rigidbody2D* body = playerBody.get();
  eng::Object* sprite = playerSprite.get();
  if (!body || !sprite) return;
  const eng::Vec2 p = body->position();
  sprite->transform().setPosition(eng::Vec3(Snap(p.x), Snap(p.y), transform().position().z + 0.01f));
  const eng::Vec3 local = sprite->transform().localPosition();
  // Tested on the snapped sprite, because the goal is given in its local coordinates. With the
  // goal at (-4, 2.6), x from -4.5 to -3.5 and y from 2.1 to 3.1 win.
  if (std::abs(local.x - vurezePos.x) <= kGoalRange && std::abs(local.y - vurezePos.y) <= kGoalRange) EndGame();
}

void TVGame::FixedUpdate() {
  // A held button sets the speed again from its trigger notice later in this step.
  if (currentScreen == kPlaying)
    if (eng::Rigidbody2D* body = playerBody.get()) body->setVelocity(eng::Vec2(0.0f));
}

void TVGame::Input(int button) {
  if (currentScreen != kPlaying) return;
  eng::Rigidbody2D* body = playerBody.get();
  if (!body) return;
  // Each case replaces the whole velocity, so with two pads held the last to report in a step wins
  // and the speeds do not add up to a diagonal.
  switch (button) {
    case 0: body->setVelocity(eng::Vec2(0, kSpeed)); break;
    case 1: body->setVelocity(eng::Vec2(-kSpeed, 0)); break;
    case 2: body->setVelocity(eng::Vec2(0, -kSpeed)); break;
    case 3: body->setVelocity(eng::Vec2(kSpeed, 0)); break;
    default: break;
  }
}

void TVGame::ShowScreen(int index, bool show) {
  if (index < object().childCount()) object().child(index)->SetActive(show);
}

void TVGame::StartGame() {
  if (currentScreen == kPlaying) return;
  ShowScreen(2, false);
  ShowScreen(0, false);
  ShowScreen(1, true);
  // Set before the bees start, because their loop runs only while this says playing.
  currentScreen = kPlaying;
  ResetPlayer();
  // After a win the old routine ends only when it next resumes. A restart before that would let it
  // carry on beside the new one, both moving the same bees and sharing beeOffset.
  StopRoutine(bees_);
  bees_ = StartRoutine(Bees());
}

void TVGame::ResetPlayer() {
  if (eng::Rigidbody2D* body = playerBody.get()) {
    const eng::Vec3 tv = transform().position();
    // The default spawn point is the centre of the open cell at column 5, row 2: 5.4 - 1.2 * 5 =
    // -0.6 and 4.2 - 1.2 * 2 = 1.8.
    body->setPosition(eng::Vec2(tv.x + spawnPoint.x, tv.y + spawnPoint.y));
    body->setVelocity(eng::Vec2(0.0f));
  }
}

void TVGame::EndGame() {
  ShowScreen(1, false);
  ShowScreen(2, true);
  // Leaving the playing state also ends the bees' loop and keeps Update from reaching the goal
  // test again.
  currentScreen = kWon;
  if (eng::Object* key = realKey.get()) key->transform().setPosition(transform().position() + kKeyOut);
}

eng::Routine TVGame::Bees() {
  beeOffset = 0;
  float direction = 1;  // up first
  while (currentScreen == kPlaying) {
    beeOffset += kBeeSpeed * eng::Time::deltaTime() * direction;
    if (std::abs(beeOffset) > kBeeRange) {
      direction = -direction;
      // Without the clamp, a long frame followed by a short one could leave the offset still out
      // of range and turn the bee outwards again. Example: 1.28 + 3 * 0.02 = 1.34 becomes 1.3, and
      // the next step goes down.
      beeOffset = std::clamp(beeOffset, -kBeeRange, kBeeRange);
    }
    const float s = Snap(beeOffset);
    const eng::Vec3 tv = transform().position();
    // The bees mirror each other around the same height: one rises by s while the other sinks by
    // s.
    if (eng::Object* b = bee1.get()) b->transform().setPosition(tv + eng::Vec3(-1.8f, -1.8f + s, 0.02f));
    if (eng::Object* b = bee2.get()) b->transform().setPosition(tv + eng::Vec3(1.8f, -1.8f - s, 0.02f));
    co_await eng::NextFrame();
  }
}
