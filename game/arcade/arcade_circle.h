#pragma once
// The circle game: two arms sweep round a ring, speeding up for as long as the game runs, while
// coins appear in the ring at a quickening rate. Entering the ring starts a game; the hall's reset
// ends it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Object;
}

class ArcadeCircle : public eng::Component {
 public:
  static constexpr float kFirstCoinRate = 4.0f;  // seconds; the first wait is one step below it
  static constexpr float kCoinRateStep = 0.1f;   // seconds off the wait per coin
  static constexpr float kMinCoinRate = 1.5f;    // the wait stops shrinking at this
  static constexpr int kMinCoinDistance = 4, kMaxCoinDistance = 8;  // units from the centre, whole
  static constexpr float kCoinHeight = 0.5f;
  static constexpr int kMaxCoins = 200;  // objects under "Coins" that stop new coins

  float startSpeed = 20;    // degrees/s of both arms at the start
  float acceleration = 1;   // degrees/s per second of the lower arm; the upper gains half
  float lowerSpeed = 0, upperSpeed = 0;
  bool gameStarted = false;
  eng::Handle<eng::Object> lowerObstacle, upperObstacle;
  eng::Handle<eng::Object> antiCheatCube;  // blocks a way into the ring while a game runs
  float nextCoin = 0;  // game time of the next coin; kept between games
  float coinRate = kFirstCoinRate;
  eng::Handle<eng::Object> coinsHolder;

  void StartGame();
  void Reset();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void SpawnCoin(float now);
};
