#include "game/cosmetics/bear_cosmetics.h"

#include "engine/core/reflect.h"
#include "game/core/save_game.h"

TWK_COMPONENT(BearCosmetics) { t.state("worn", &BearCosmetics::worn); }

void BearCosmetics::DisplayCosmetic(std::int32_t id, Cosmetic::CosmeticType slot) {
  const auto i = static_cast<std::size_t>(slot);
  if (i < worn.size()) worn[i] = id;
}

void BearCosmetics::SetupPlayer(const SaveGame& slot) {
  for (std::size_t i = 0; i < worn.size(); ++i)
    DisplayCosmetic(i < slot.equipedCosmetics.size() ? slot.equipedCosmetics[i] : 0,
                    static_cast<Cosmetic::CosmeticType>(i));
}
