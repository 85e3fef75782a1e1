/*
 * Derives resource paths and text keys from the short names and ids that catalogue items are built
 * with, and fetches display names and meshes only when asked.
 */
#include "game/cosmetics/cosmetic.h"

#include "engine/core/runtime.h"
#include "game/core/language_manager.h"
#include "game/cosmetics/cosmetics_manager.h"

#include <fmt/format.h>

// Indexed by the numeric value of Rarity, so the order must follow the enum.
const std::array<eng::Color, 6> Cosmetic::rarityColors = {{
    {0.9f, 1.0f, 1.0f, 1.0f},   // Common
    {0.0f, 0.58f, 1.0f, 1.0f},  // Rare
    {0.86f, 0.0f, 0.59f, 1.0f}, // Epic
    {1.0f, 0.59f, 1.0f, 1.0f},  // Verereziz
    {0.0f, 0.86f, 0.39f, 1.0f}, // Special
    {0.5f, 0.0f, 1.0f, 1.0f},   // Hive
}};

Cosmetic::Cosmetic(int unlockId_, CosmeticType type_, Rarity rarity_, int vererezizPrice_)
    : unlockId(unlockId_), type(type_), rarity(rarity_), vererezizPrice(vererezizPrice_) {}

// Id 7 gives "cosmetic_007"; a longer id such as 1234 is not cut.
std::string Cosmetic::GetNameKey() const { return fmt::format("cosmetic_{:03}", unlockId); }

std::string Cosmetic::GetName() const { return LanguageManager::GetText(GetNameKey()); }

// An empty material name stays empty instead of becoming a bare "Materials/" path, and the name
// "Player" marks the item as drawn with the wearer's skin.
SimpleCosmetic::SimpleCosmetic(int unlockId_, std::string modelName, std::string materialName,
                               CosmeticType type_, Rarity rarity_, HideBodyMode hideMode_,
                               int vererezizPrice_)
    : Cosmetic(unlockId_, type_, rarity_, vererezizPrice_),
      model(std::move(modelName)),
      material(materialName.empty() ? std::string() : "Materials/" + materialName),
      hideMode(hideMode_),
      isPlayerMaterial(materialName == "Player") {}

const eng::MeshRef& SimpleCosmetic::ModelMesh() const {
  if (!meshLoaded_ && !model.empty()) {
    modelMesh_ = CosmeticsManager::LoadModelMesh(model);
    // Marked as loaded only while the runtime exists, so an earlier call is tried again. Once
    // marked, even a null mesh is not looked up again.
    meshLoaded_ = eng::Runtime::Exists();
  }
  return modelMesh_;
}

PrefabCosmetic::PrefabCosmetic(int unlockId_, const std::string& templateName, CosmeticType type_,
                               Rarity rarity_, int vererezizPrice_)
    : Cosmetic(unlockId_, type_, rarity_, vererezizPrice_),
      prefab("Prefabs/" + templateName),
      preview("Prefabs/" + templateName + " Preview") {}
