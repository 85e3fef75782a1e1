#pragma once
// Catalogue items: a simple item (one mesh and one material, or only a material for skins and
// companion looks) or a template item (a ready-made object copied onto the wearer).
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <array>
#include <cstdint>
#include <string>

class Cosmetic {
 public:
  enum class CosmeticType : std::int32_t { Hat = 0, Body = 1, Skin = 2, Vureze = 3 };
  enum class Rarity : std::int32_t { Common = 0, Rare = 1, Epic = 2, Verereziz = 3, Special = 4, Hive = 5 };

  // Tile background per rarity.
  static const std::array<eng::Color, 6> rarityColors;

  int unlockId = 0;
  CosmeticType type = CosmeticType::Hat;
  Rarity rarity = Rarity::Common;
  int vererezizPrice = 0;  // mission tokens; 0 unless Verereziz

  Cosmetic(int unlockId, CosmeticType type, Rarity rarity, int vererezizPrice);
  virtual ~Cosmetic() = default;

  // "cosmetic_" and the id on three digits.
  std::string GetNameKey() const;
  std::string GetName() const;
};

class SimpleCosmetic : public Cosmetic {
 public:
  enum class HideBodyMode : std::int32_t { None = 0, HideBody = 1, HideEyes = 2 };

  // The child of the "cosmetics" model holder; empty for items without a mesh.
  std::string model;
  // The resource "Materials/<name>"; empty when there is none.
  std::string material;
  // The loaded material; null when absent (the item is then drawn without it).
  eng::MaterialRef materialAsset;
  HideBodyMode hideMode = HideBodyMode::None;
  // Drawn with the wearer's skin material instead of its own.
  bool isPlayerMaterial = false;

  SimpleCosmetic(int unlockId, std::string modelName, std::string materialName, CosmeticType type,
                 Rarity rarity, HideBodyMode hideMode, int vererezizPrice);

  // The model's mesh, built from the model holder the first time an item is shown and kept from
  // then on (a player wears a few of the catalogue's models; all of them are megabytes); null
  // when absent (the item is then drawn without it).
  const eng::MeshRef& ModelMesh() const;

 private:
  mutable eng::MeshRef modelMesh_;
  mutable bool meshLoaded_ = false;
};

class PrefabCosmetic : public Cosmetic {
 public:
  // Template names: "Prefabs/<name>" and its " Preview" variant for interface tiles; emptied at
  // loading when the template does not exist.
  std::string prefab;
  std::string preview;

  PrefabCosmetic(int unlockId, const std::string& templateName, CosmeticType type, Rarity rarity,
                 int vererezizPrice);
};
