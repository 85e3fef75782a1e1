#pragma once
// A hanging rope or cable drawn as a chain of points moved by a position-based (Verlet)
// simulation, pinned at the object and at its far end. Off screen it is not simulated at all.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <cstdint>
#include <vector>

namespace eng {
class LineRenderer;
}

class RopeSimulation : public eng::Component {
 public:
  struct Point {
    eng::Vec3 position{0.0f};
    eng::Vec3 previousPosition{0.0f};
    eng::Vec3 positionBeforeUpdate{0.0f};
    bool isLocked = false;  // pinned, never simulated
  };
  struct Segment {
    int pointA = 0, pointB = 0;  // indices into points
    float length = 0;            // rest length
    eng::Vec3 GetCenter(const std::vector<Point>& pts) const;
    // Unit vector from B to A; zero when the points are closer than 1e-5.
    eng::Vec3 GetDir(const std::vector<Point>& pts) const;
  };

  // The square of the 0.02 s physics step the simulation is tuned for.
  static constexpr float sqrDeltatime = 0.0004f;

  std::vector<Point> points;
  std::vector<Segment> segments;
  std::int32_t iteration = 5;  // constraint passes per physics step
  std::int32_t pointCount = 30;
  float lengthFactor = 1;      // rest lengths relative to the initial spacing
  eng::Vec3 relativeAnchorPosition{0.0f};  // the far end, relative to the object
  bool groundCollision = false;
  int collisionLayers = 0;
  eng::Handle<eng::LineRenderer> lr;

  void Start() override;
  void FixedUpdate() override;
  void OnWillRenderObject() override;

  // One simulation step, whether or not the rope is seen.
  void Simulate();
};

// A spring-hung object drawn with a line to its anchor; it swings away when the bear hits it.
class Rope : public eng::Component {
 public:
  eng::Handle<eng::LineRenderer> lr;  // two points
  eng::Vec3 jointPos{0.0f};           // the anchor, relative to the object

  void Start() override;
  void OnWillRenderObject() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
