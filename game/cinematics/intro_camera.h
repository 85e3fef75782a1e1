#pragma once
// The camera driver of the story intro: each picture is a camera clip ("intro_cam_" + its index)
// behind a black fade, followed by its caption shots through the cinematic player. A button
// after the captions moves on; the pause press skips to the hub once the skip is offered, 3 s
// after the start. Needs a game manager, the camera rig and the cinematic player in its scene.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/cinematics/cinematic.h"

#include <cstdint>
#include <vector>

class IntroCamera : public eng::Component {
 public:
  std::uint8_t textPerScene = 3;
  std::uint8_t sceneCount = 4;
  std::vector<std::vector<Cinematic>> cinematics;
  std::uint8_t currentScene = 0;
  eng::Handle<eng::ClipPlayer> anim;
  bool canSkip = false;
  eng::Handle<eng::UIImage> transition;

  static constexpr float kSkipOfferDelay = 3;  // s after the start
  static constexpr float kHoldShot = 2;        // s of the holding shot under the fade

  void LoadHub();
  void ShowSkipIntro();
  eng::Routine Transition();

  void Start() override;
  void Update() override;
};
