#pragma once
// A flock of birds (each child one bird): perched, each hops to a new heading every few seconds;
// when the bear comes into the flock's trigger they all fly off, each on its own upward-tilted
// line, and the flock is gone a few seconds later.
//
// Scene contract: each bird has a ClipPlayer with "bird_idle", "bird_jump" and "bird_fly", and its
// first three children carry the renderers that take its colour.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <vector>

class BirdsAI : public eng::Component {
 public:
  static constexpr float kHopIdle = 0.5f;      // s from a hop to the idle clip
  static constexpr float kFlockLifetime = 3;   // s from the bear's arrival to the flock's end
  static constexpr int kColoredParts = 3;      // children of a bird that take its colour

  // Per bird: the game time of its next hop while perched, its speed (units/s) while flying.
  std::vector<float> nextJumps;
  bool flying = false;
  std::vector<eng::Color> colors;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  static float NextHopTime();
  eng::Routine IdleAfterHop(eng::Handle<eng::Object> bird);
};
