#pragma once
// The car race: one lap from ring 0 through every ring in order and back through ring 0, driven
// (or run) within 70 s of the first ring; at 72.5 s the run ends. Verereziz waits at the start
// line and shrinks away as the bear comes close, so it never blocks the finish.
#include "engine/core/handle.h"
#include "game/progression/missions/ring_course.h"

class RaceRings : public RingCourse {
 public:
  static constexpr float kWinTime = 70.0f;   // s: a finish at or after it does not count
  static constexpr float kFailTime = 72.5f;  // s: the run ends
  static constexpr float kVehicleOffset = 5.0f;  // units to the world left of the start

  bool lastRing = false;  // all rings passed: ring 0 is the finish line
  eng::Handle<eng::Object> vehicle;          // the car
  eng::Handle<eng::Object> playerStartPos;   // the start line
  eng::Handle<eng::Object> verereziz;        // the animated model at the start line

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  // Verereziz's uniform scale at distance `d` from the bear: full size 4 from 4 units away.
  static float GiverScale(float d);

 private:
  bool IsRacer(const eng::Collider& other) const;
};
