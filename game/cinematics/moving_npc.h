#pragma once
// A walking character: it roams between points of its own, stands a while at each and plays idle
// gestures, and stops to face the bear when the bear comes near. Off screen it freezes.
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/cinematics/npc.h"

#include <vector>

namespace eng {
class Animator;
class Renderer;
}  // namespace eng

class MovingNPC : public NPC {
 public:
  static constexpr float kArrived = 0.2f;    // squared distance to a point that counts as there
  static constexpr float kTurnSpeed = 200;   // degrees a second
  static constexpr float kWander = 0.5f;     // sideways drift of the walk, by a noise in -1..1

  std::vector<eng::Vec3> pathPoints;  // world points
  float walkSpeed = 3;                // units a second
  bool lastTargetReached = false;
  int nextPoint = 0;
  double nextDecision = 0;  // game time of the next choice of point
  eng::Handle<eng::Renderer> headRenderer;
  eng::Handle<eng::Animator> anim;  // the first child's: bool "walk", integer "idle_anim"

  eng::Routine IdleAnim();

  void Start() override;
  void Update() override;

 private:
  void Walk(const eng::Vec3& target);
};
