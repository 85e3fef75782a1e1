#pragma once
// The ring course of the airplane mission: the bear flies the course's own paper plane through
// the rings in order; passing the last one wins. Touching ground that is not the plane outside
// the walkable area, or landing in water, sends the bear back with a heart less and the course
// starts over. Each ring passed boosts the plane towards the next.
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "game/progression/missions/ring_course.h"

class PaperPlane;

class PlaneRings : public RingCourse {
 public:
  eng::Handle<PaperPlane> plane;  // the course's paper plane
  eng::Bounds walkableArea;        // world box where the bear may walk off the plane

  // The boost last asked of the plane towards the next ring, degrees in [0, 360).
  eng::Vec2 lastBoost{0.0f};

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

  // Pitch and yaw in degrees, each in [0, 360), of the direction `d`.
  static eng::Vec2 BoostAngles(const eng::Vec3& d);

 private:
  bool IsPlaneOrBear(const eng::Collider& other) const;
  void Boost(const eng::Vec2& pitchYaw);
};
