#pragma once
// Rafts drifting down the hive's river: the river starts full, a raft every `spawnDelay` seconds
// of travel along the path, then a new one is launched at the path's start every `spawnDelay`
// seconds. Each raft floats at its own lateral and height offset and turn (SplinePlatform).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/level/platforms/bezier_path.h"

#include <string>

class HiveRiverPlatforms : public eng::Component {
 public:
  float spawnDelay = 2;           // seconds between two rafts
  eng::Handle<BezierPath> path;   // the river ("Floating Platforms Path", which the rafts follow)
  std::string platformPrefab;     // template with a SplinePlatform

  void OnEnable() override;
  void Start() override;

  // A raft at path offset `offset` under this object; null without a template.
  eng::Object* SpawnPlatform(float offset);
  // The speed of the template's SplinePlatform (units per second); 0 without a template.
  float PlatformSpeed() const;

 private:
  eng::Routine SpawnLoop();
  // Rafts need time between them and a speed to leave: without both they would pile up.
  bool CanFlow() const;
};
