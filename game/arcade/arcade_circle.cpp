/*
 * Turns two arms at growing speed and clones coins around the centre for as long as gameStarted is
 * set. A player entering the trigger sets it through StartGame, Update then does the work of each
 * frame and calls SpawnCoin when the game clock passes nextCoin, and Reset clears it. The coins
 * holder is looked up in Start and reused from there on. Handles are checked before use, so a
 * missing object drops only its own part of the game.
 */
#include "game/arcade/arcade_circle.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/scene_names.h"

#include <algorithm>

TWK_COMPONENT(ArcadeCircle) {
  t.field("startSpeed", &ArcadeCircle::startSpeed);
  t.field("acceleration", &ArcadeCircle::acceleration);
  t.field("lowerObstacle", &ArcadeCircle::lowerObstacle);
  t.field("upperObstacle", &ArcadeCircle::upperObstacle);
  t.field("antiCheatCube", &ArcadeCircle::antiCheatCube);
  t.state("lowerSpeed", &ArcadeCircle::lowerSpeed);
  t.state("upperSpeed", &ArcadeCircle::upperSpeed);
  t.state("gameStarted", &ArcadeCircle::gameStarted);
  t.state("nextCoin", &ArcadeCircle::nextCoin);
  t.state("coinRate", &ArcadeCircle::coinRate);
  t.method("StartGame", &ArcadeCircle::StartGame);
  t.method("Reset", &ArcadeCircle::Reset);
}

void ArcadeCircle::Start() { coinsHolder = eng::World().FindPath(paths::kCoins); }

void ArcadeCircle::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  // The camera target is set on every entry of the player, even when a game is already running.
  if (CameraManager* cams = CameraManager::Instance()) cams->SetFocusCamTarget(&transform());
  if (!gameStarted) StartGame();
}

void ArcadeCircle::StartGame() {
  if (gameStarted) return;
  lowerSpeed = upperSpeed = startSpeed;
  if (eng::Object* cube = antiCheatCube.get()) cube->SetActive(true);
  coinRate = kFirstCoinRate;
  gameStarted = true;
  // SpawnCoin copies the holder's first child, so clearing has to leave one behind for coins to
  // keep coming.
  if (eng::Object* coins = coinsHolder.get())
    if (auto* manager = coins->GetComponent<CoinsManager>()) manager->RemoveAllCoins(1);
}

void ArcadeCircle::Update() {
  if (!gameStarted) return;
  const float dt = eng::Time::deltaTime();
  if (eng::Object* arm = lowerObstacle.get()) arm->transform().Rotate(eng::Vec3(0, lowerSpeed * dt, 0));
  if (eng::Object* arm = upperObstacle.get()) arm->transform().Rotate(eng::Vec3(0, upperSpeed * dt, 0));
  // Speeds grow after the turn, so a frame moves at the speed it began with. From 20 with
  // acceleration 1, ten seconds bring the lower arm to 30 degrees/s and the upper to 25.
  lowerSpeed += acceleration * dt;
  upperSpeed += acceleration * dt / 2;
  const float now = static_cast<float>(eng::Time::time());
  const eng::Object* coins = coinsHolder.get();
  if (now > nextCoin && coins && coins->childCount() < kMaxCoins) SpawnCoin(now);
}

void ArcadeCircle::SpawnCoin(float now) {
  // Held at the floor: 25 steps of 0.1 in floats can land just above it and take one more.
  if (coinRate > kMinCoinRate) coinRate = std::max(coinRate - kCoinRateStep, kMinCoinRate);
  // Set before the holder is checked, so an empty holder is tried again after a full wait and not
  // on the next frame.
  nextCoin = now + coinRate;
  eng::Object* coins = coinsHolder.get();
  if (!coins || coins->childCount() == 0) return;
  const eng::Vec2 p = eng::Random::InsideUnitCircle();
  const float length = glm::length(p);
  // Only the direction of the random point is used: (0.3, 0.4) has length 0.5 and gives (0.6,
  // 0.8), which at distance 5 puts the coin 3 and 4 units off the centre. A point too close to
  // zero to normalise puts it at the centre.
  const eng::Vec2 dir = length > 1e-5f ? p / length : eng::Vec2(0.0f);
  const float distance = static_cast<float>(eng::Random::Range(kMinCoinDistance, kMaxCoinDistance + 1));
  const eng::Vec3 at = transform().position() + eng::Vec3(dir.x * distance, kCoinHeight, dir.y * distance);
  const eng::Object& coin = *coins->child(0);
  eng::World().Instantiate(coin, at, coin.transform().rotation(), coins);
  if (auto* manager = coins->GetComponent<CoinsManager>()) manager->UpdateCoinsAnimation();
}

// Speeds and coin rate are left as they are because StartGame sets them again; coins already out
// stay until then.
void ArcadeCircle::Reset() {
  gameStarted = false;
  if (eng::Object* cube = antiCheatCube.get()) cube->SetActive(false);
  for (eng::Object* arm : {lowerObstacle.get(), upperObstacle.get()})
    if (arm) arm->transform().setLocalEulerAngles(eng::Vec3(0, 45, 0));
  if (CameraManager* cams = CameraManager::Instance()) cams->SetFocusCamTarget(nullptr);
}
