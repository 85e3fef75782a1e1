#pragma once
// A school of fish (each child one fish) inside a box of water: they wander, turn back from walls,
// come closer to a swimming bear out of curiosity and dart away from it when it comes too near.
// They neither move nor think while their water is off screen and the bear is not swimming (a
// school without a water renderer counts as seen).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <vector>

namespace eng {
class Renderer;
}

class FishAI : public eng::Component {
 public:
  static constexpr float kSwimSpeed = 2;      // units/s
  static constexpr float kFleeSpeed = 5;      // units/s
  static constexpr float kFleeTime = 1;       // s
  static constexpr float kScareDistance2 = 20;  // squared distance to the bear that scares
  static constexpr float kCuriosity = 0.2f;   // share of the way toward the bear per check
  static constexpr float kThinkPeriod = 0.2f; // s between direction checks
  static constexpr float kWallLook = 3;       // units looked ahead for walls
  static constexpr float kDive = -0.7f;       // y of the wanted direction above the surface
  static constexpr float kRestartAfter = 0.1f;  // s into a scene after which enabling restarts

  float waterHeight = 0;  // world height of the surface
  eng::Handle<eng::Renderer> waterRenderer;
  std::vector<float> scareTime;
  std::vector<eng::Vec3> targetDir, realDir;
  eng::Bounds swimmingBounds;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  eng::Routine ChangeDirection();

 private:
  void Begin();
  bool WaterSeen() const;
  void Think(int fish, bool bearInWater, const eng::Vec3& bear);
  bool started_ = false;
  eng::RoutineHandle think_;
};
