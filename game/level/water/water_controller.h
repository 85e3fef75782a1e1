#pragma once
// A box of swimmable water. It registers the bear as swimming when the bear is deep enough in its
// trigger, tells it where the surface is, and lets it go when the bear leaves the box, leaves
// the trigger or the volume is destroyed (a destroyed trigger sends no exit of its own). A volume
// that lets the bear go hands it to a touching one that holds it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class PlayerController;

class WaterController : public eng::Component {
 public:
  // How far below the surface the bear must be to enter the water.
  static constexpr float surfaceThreshold = 0.1f;
  // The point this far below the bear's centre must lie in the box for the box to hold it.
  static constexpr float kHoldDepth = 0.1f;

  eng::Vec2 swimMovement{0.0f};  // the current, world x and z
  float surface = 0;             // world height of the surface: the top of the bounds
  bool playerIn = false;
  eng::Bounds bounds;            // the collider's world bounds

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDestroy() override;

  // Re-reads the bounds and the surface; a registered bear inside follows the new water level.
  void UpdateSurface();
  // Lets the registered bear go.
  void ExitWater();

 private:
  bool Holds(const eng::Vec3& position) const;
  void Take(PlayerController& p);
  WaterController* NextHolder(const PlayerController& p) const;
  void ShowParticles(bool show);
  eng::Handle<PlayerController> player_;  // the bear registered here
};
