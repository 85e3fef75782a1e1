#pragma once
// The fixed catalogue of the 102 cosmetic items, built once per process before any save record.
#include "game/core/save_layout.h"
#include "game/cosmetics/cosmetic.h"

#include <algorithm>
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
  // The bear's own skin ("Materials/Player") and the companion's own look ("Materials/Vureze");
  // null until Init, or when the resource is missing.
  static inline eng::MaterialRef defaultSkin;
  static inline eng::MaterialRef defaultVureze;
  // The holder of the simple items' meshes: one child per model name.
  static constexpr const char* kModelHolder = "cosmetics";
  // State of the shop's generator.
  static inline std::uint32_t randomState = 0;
  static constexpr std::uint32_t salt = 823;

  // Economy, indexed by rarity Common, Rare, Epic (and Verereziz for the shop slots).
  static constexpr std::array<int, 4> shopSlotsPerRarity{4, 2, 1, 1};
  static constexpr int ShopSize = 8;
  static constexpr int CasePrice = 75;
  static constexpr std::array<int, 3> caseRefundPerRarity{25, 100, 250};
  // The case draw's integer generator, upper bound excluded; null: the platform's. Tests script it.
  static inline int (*caseRandomRange)(int min, int max) = nullptr;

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

  // The shop: the offer of the current six-hour period, the same for every player.
  static std::vector<const Cosmetic*> GenerateShopList();
  // For one period, without the clock.
  static std::vector<const Cosmetic*> GenerateShopList(std::uint32_t period);
  // Deals one rarity's items into ppc groups of `slots`, every item at least once per cycle.
  static std::vector<std::vector<const Cosmetic*>> SliceItems(const std::vector<const Cosmetic*>& list,
                                                              int slots, std::uint32_t ppc);
  static std::uint32_t XorShift32();
  // In place, from the end, one generator value per position.
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    std::size_t n = items.size();
    while (n > 1) {
      const auto j = static_cast<std::size_t>((static_cast<std::uint64_t>(XorShift32()) * n) >> 32);
      --n;
      std::swap(items[n], items[j]);
    }
  }
  // A case's content: Common 71, Rare 25, Epic 5 in 101; an owned pick is drawn again on a coin
  // flip of 1. Null before Init.
  static const Cosmetic* GetRandomDrop();
  static const Cosmetic* GetRandomFromRarity(int rarity);

  // Drops the catalogue (a new process, for tests).
  static void Reset();
  // The mesh of the model holder's child `model` (shared with other users of the same
  // description); null without a runtime or such a child, or when its mesh does not build (logged).
  static eng::MeshRef LoadModelMesh(const std::string& model);

 private:
  static inline std::vector<std::unique_ptr<Cosmetic>> items_;  // owners, in id order
};
