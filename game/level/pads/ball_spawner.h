#pragma once
// A ball dispenser: while the bear stands in its trigger it makes a ball every `spawnDelay`
// seconds under `ballHolder`, tossed upward, and removes the oldest once there are too many.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <string>

class BallSpawner : public eng::Component {
 public:
  std::string ballPrefab;              // template of a ball
  std::int32_t maxBallCount = 30;
  float spawnDelay = 0.5f;
  eng::Handle<eng::Object> ballHolder;  // spawn point and parent of the balls
  double nextBallSpawnTime = 0;

  void OnTriggerStay(eng::Collider& other) override;
};
