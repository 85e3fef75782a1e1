#pragma once
// The fixed catalogue of the 102 cosmetic items, built once per process before any save record.
#include "game/core/save_layout.h"
#include "game/cosmetics/cosmetic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CosmeticsManager {
 public:
  static constexpr int ItemCount = save_layout::kCosmeticCount;

  // The wardrobe order: by slot, then rarity, then translated name (stable, so ties keep id
  // order). Empty until Init.
  static inline std::vector<const Cosmetic*> cosmeticList;
  // Items of each rarity Common to Special, in id order; the shop reads only these.
  static inline std::array<std::vector<const Cosmetic*>, 5> rarityLists;
  // The bear's own skin and the companion's own look.
  static inline const std::string defaultSkin = "Materials/Player";
  static inline const std::string defaultVureze = "Materials/Vureze";
  // State of the shop's generator.
  static inline std::uint32_t randomState = 0;
  static constexpr std::uint32_t salt = 823;

  // Builds the catalogue; nothing when it exists.
  static void Init();
  static bool IsInit() { return !cosmeticList.empty(); }
  // Number of items (102 once built).
  static int Count() { return static_cast<int>(cosmeticList.size()); }
  // None for 0 and every id not in the catalogue.
  static const Cosmetic* GetFromUnlockId(int unlockId);
  // The current slot wears, in that slot, a simple item drawn with the wearer's skin.
  static bool DoSlotUsePlayerMaterial(int slot);
  // A random id among 1 to 100 of that slot's type; -1 for a slot outside 0 to 3.
  static int GetRandomIndexFromSlot(int slot);

  // Drops the catalogue (a new process, for tests).
  static void Reset();

 private:
  static inline std::vector<std::unique_ptr<Cosmetic>> items_;  // owners, in id order
};
