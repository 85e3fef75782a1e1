#pragma once
// The torch-lit top-down view of a labyrinth: the fixed camera stands above the player, the scene
// goes dark but for a flickering torch over the player.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

#include <array>

namespace eng {
class Light;
}

class LabyrinthCamera : public eng::Component {
 public:
  static inline eng::Handle<LabyrinthCamera> instance;

  bool playerIn = false;
  eng::Handle<eng::Light> torch;
  eng::Gradient torchColor;
  float gradientTarget = 0.5f;
  std::array<eng::Color, 3> skyColors{};  // ambient sky, equator, ground

  void EnterLabyrinth();
  void ExitLabyrinth();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Handle<eng::Light> sun_;  // the sun switched off on entering
};
