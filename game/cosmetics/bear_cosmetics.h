#pragma once
// The cosmetics worn by a bear model. So far it only records the item worn in each slot: the
// models of the items come with the cosmetics themselves.
#include "engine/core/component.h"
#include "game/cosmetics/cosmetic.h"

#include <array>
#include <cstdint>

class SaveGame;

class BearCosmetics : public eng::Component {
 public:
  // The item worn per slot (hat, body, skin, companion); 0 = none.
  std::array<std::int32_t, 4> worn{};

  // Wears one item in one slot.
  void DisplayCosmetic(std::int32_t id, Cosmetic::CosmeticType slot);
  // Wears the slot's four equipped items, none where the slot has none.
  void SetupPlayer(const SaveGame& slot);
};
