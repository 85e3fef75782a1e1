#pragma once
// An interface tile that shows one catalogue item on a small bear head, body or companion, with
// a rarity-coloured background and a lock overlay (studio wardrobe and shop, case opening, the
// hive's bee shop). Layout: the first child is the model root (mesh filter and renderer), whose
// first child is the item object; the second child is the lock overlay; the tile has a
// background image.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/cosmetics/cosmetic.h"

namespace eng {
class Button;
}

class CosmeticDisplayer : public eng::Component {
 public:
  eng::MeshRef headMesh, bodyMesh, vurezeMesh;  // scene: the small model's shapes
  eng::Handle<eng::Object> eyes;                // scene: the bear's eyes on the small model
  eng::Handle<eng::Object> vurezeEyes;          // scene: the companion's eyes

  // Shows an item; with background, the tile takes its rarity colour. No item: a warning, and
  // the tile keeps its look.
  void SetItemDisplay(const Cosmetic* item, bool background);
  // The empty choice of a slot.
  void SetDisplayAsDefault(Cosmetic::CosmeticType slot);
  void SetLocked(bool locked);
  void SetEyesMaterial(const eng::MaterialRef& mat);
  eng::Button* GetButton();

  eng::Object* ModelRoot() const;
  eng::Object* ItemObject() const;
  eng::Object* LockOverlay() const;

 private:
  void PlaceRoot(Cosmetic::CosmeticType type) const;
  void RemovePreview() const;
  eng::Handle<eng::Button> _button;
};
