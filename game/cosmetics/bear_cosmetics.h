#pragma once
// The cosmetics worn by a bear model. So far only the type, which the player hands out.
#include "engine/core/component.h"
#include "game/cosmetics/cosmetic.h"

#include <cstdint>

class BearCosmetics : public eng::Component {
 public:
  // Wears one item in one slot; nothing yet.
  void DisplayCosmetic(std::int32_t /*id*/, Cosmetic::CosmeticType /*slot*/) {}
};
