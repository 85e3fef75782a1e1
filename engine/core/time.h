#pragma once
// Game time. Scaled time stops at time scale 0 (and with it scaled waits and physics steps);
// unscaled and real time always run. Inside a physics step the frame time is the fixed step and
// "now" is that step's time.
#include <cstdint>

namespace eng {

struct Time {
  static double time();              // scaled game time (the step's time inside a physics step)
  static float deltaTime();          // scaled frame time (the fixed step inside a physics step)
  static double unscaledTime();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void setTimeScale(float s);
  static float fixedDeltaTime();     // 0.02 s
  static double fixedTime();
  static std::int64_t frameCount();
  static double timeSinceLevelLoad();
  static bool inFixedStep();
};

}  // namespace eng
