#pragma once
// Receives the animation events of the player's model: footsteps (with footprints off ice),
// swim strokes and climbing grips.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <string>

class PlayerSoundController;

class BearAnimationEvents : public eng::Component {
 public:
  std::string footstepPrefab;  // footprint template; none when empty
  int groundLayers = 0;
  eng::Vec3 lastFootstepPos{0.0f};
  eng::Handle<PlayerSoundController> playerSoundController;

  // A foot at xOffset sideways from the model's centre touches the ground.
  void PlayFootstep(float xOffset);
  // Only while the stick is pushed.
  void PlaySwimSound();
  void PlayClimbSound();

  void Start() override;

 private:
  static eng::Object* UnscaledFrame(eng::Object& ground);
};
