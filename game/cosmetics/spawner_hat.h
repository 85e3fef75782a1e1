#pragma once
// A hat that throws balls as the bear moves: one on the first frame and one each time it has
// moved more than about 4.47 units (squared distance over 20); at most 20 balls stay.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <string>

class SpawnerHat : public eng::Component {
 public:
  static constexpr float kSqrSpawnDistance = 20.0f;
  static constexpr int kMaxBalls = 20;
  std::string spawnedObject;  // scene: the ball template
  eng::Vec3 lastSpawnPos{0.0f};
  eng::Handle<eng::Object> ballHolder;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void SpawnBall();
};
