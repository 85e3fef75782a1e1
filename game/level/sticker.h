#pragma once
// One of a level's three hidden stickers. It fades in as the camera comes near (a sticker found
// in an earlier visit shows as a faint ghost); finding it hides the bear for a short camera shot.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"

#include <cstdint>

namespace eng {
class MeshRenderer;
}

class Sticker : public eng::Component {
 public:
  static constexpr float animDuration = 4.0f;

  std::int32_t stickerID = 0;  // index into the slot's sticker flags
  float maxVisibility = 1;
  eng::MaterialRef mat;
  eng::Handle<eng::MeshRenderer> mr;
  bool isCollected = false;

  void UnfreezePlayer();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
