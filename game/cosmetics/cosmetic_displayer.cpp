/*
 * Reuses one tile for successive items. Both SetItemDisplay and SetDisplayAsDefault first remove
 * the preview copy of the last item and place the model root for the slot, then set the visibility
 * of the parts anew. A template item hides the small model and puts its preview copy under the
 * root; a simple item gives the root a head, body or companion mesh and, for hats and body items,
 * puts its own mesh on the item object.
 */
#include "game/cosmetics/cosmetic_displayer.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/scene_names.h"
#include "game/cosmetics/cosmetics_manager.h"

using H = SimpleCosmetic::HideBodyMode;
using T = Cosmetic::CosmeticType;
using eng::Vec3;

TWK_COMPONENT(CosmeticDisplayer) {
  t.field("headMesh", &CosmeticDisplayer::headMesh);
  t.field("bodyMesh", &CosmeticDisplayer::bodyMesh);
  t.field("vurezeMesh", &CosmeticDisplayer::vurezeMesh);
  t.field("eyes", &CosmeticDisplayer::eyes);
  t.field("vurezeEyes", &CosmeticDisplayer::vurezeEyes);
}

namespace {

void Show(eng::Object* o, bool on) {
  if (o) o->SetActive(on);
}

void ShowRenderer(eng::Object* o, bool on) {
  if (!o) return;
  if (auto* r = o->GetComponent<eng::MeshRenderer>()) r->setEnabled(on);
}

// The mesh is assigned even when null, which clears the former shape, whereas a null material
// leaves the renderer's current one.
void SetLook(eng::Object* o, const eng::MeshRef& mesh, const eng::MaterialRef& mat) {
  if (!o) return;
  if (auto* f = o->GetComponent<eng::MeshFilter>()) f->sharedMesh = mesh;
  if (auto* r = o->GetComponent<eng::MeshRenderer>(); r && mat) r->setSharedMaterial(mat);
}

}  // namespace

// Parts of the tile are found by child index, so reordering its children in the scene breaks the
// lookups. A missing child gives null, which the callers tolerate.
eng::Object* CosmeticDisplayer::ModelRoot() const { return object().childCount() > 0 ? object().child(0) : nullptr; }

eng::Object* CosmeticDisplayer::ItemObject() const {
  eng::Object* root = ModelRoot();
  return root && root->childCount() > 0 ? root->child(0) : nullptr;
}

eng::Object* CosmeticDisplayer::LockOverlay() const { return object().childCount() > 1 ? object().child(1) : nullptr; }

void CosmeticDisplayer::PlaceRoot(T type) const {
  eng::Object* root = ModelRoot();
  if (!root) return;
  // A skin is previewed on the head model, so it shares the hat's placement.
  const bool head = type == T::Hat || type == T::Skin;
  root->transform().setLocalPosition(head ? Vec3(0, -40, -50) : type == T::Vureze ? Vec3(0, -10, -50) : Vec3(0, 0, -50));
  if (eng::Object* item = ItemObject()) item->transform().setLocalPosition(head ? Vec3(0, 0.24f, 0) : Vec3(0.0f));
}

void CosmeticDisplayer::RemovePreview() const {
  eng::Object* root = ModelRoot();
  if (!root) return;
  eng::Transform* t = root->transform().Find(paths::bear::kPrefab);
  // Only a direct child of the root counts as the preview.
  if (!t || t->parent() != &root->transform()) return;
  // Out of the tile at once: a new preview is looked up by the same name this frame.
  t->object().SetParent(nullptr, true);
  t->object().SetActive(false);
  eng::Destroy(&t->object());
}

// The lock overlay stays as it was, so a caller that reuses the tile sets it through SetLocked.
void CosmeticDisplayer::SetItemDisplay(const Cosmetic* item, bool background) {
  if (!item) {
    eng::log::Warn("Trying to display a null cosmetic!");
    return;
  }
  RemovePreview();
  PlaceRoot(item->type);
  // The rarity value is the index into the colour table.
  if (background)
    if (auto* image = GetComponent<eng::UIImage>())
      image->color = Cosmetic::rarityColors[static_cast<std::size_t>(item->rarity)];
  eng::Object* root = ModelRoot();
  eng::Object* itemObject = ItemObject();
  if (const auto* p = dynamic_cast<const PrefabCosmetic*>(item)) {
    // Only the renderer goes off, because the preview is created under the root and an inactive
    // root would hide it too.
    ShowRenderer(root, false);
    Show(itemObject, false);
    Show(eyes.get(), false);
    Show(vurezeEyes.get(), false);
    // With an empty preview name the tile shows its background and no model.
    if (root && !p->preview.empty())
      if (eng::Object* copy = eng::World().Instantiate(p->preview, root->transform().position(),
                                                       root->transform().rotation(), root))
        copy->setName(paths::bear::kPrefab);
    return;
  }
  const auto* s = dynamic_cast<const SimpleCosmetic*>(item);
  if (!s) return;
  const bool headLike = item->type == T::Hat || item->type == T::Skin;
  ShowRenderer(root, s->hideMode != H::HideBody);
  // Hats and skins share the bear's eyes, which either hiding mode removes. The companion's eyes
  // below go only with HideEyes.
  Show(eyes.get(), headLike && s->hideMode == H::None);
  Show(vurezeEyes.get(), item->type == T::Vureze && s->hideMode != H::HideEyes);
  switch (item->type) {
    case T::Hat:
      // A hat is shown on the default skin, which also replaces a skin left on the root by an
      // earlier item.
      SetLook(root, headMesh, CosmeticsManager::defaultSkin);
      Show(itemObject, true);
      SetLook(itemObject, s->ModelMesh(), s->materialAsset);
      SetEyesMaterial(CosmeticsManager::defaultSkin);
      break;
    case T::Body:
      SetLook(root, bodyMesh, CosmeticsManager::defaultSkin);
      Show(itemObject, true);
      SetLook(itemObject, s->ModelMesh(), s->materialAsset);
      break;
    case T::Skin:
      // A skin has no mesh to show: it is worn by the head itself, and the item object is hidden.
      SetLook(root, headMesh, s->materialAsset);
      Show(itemObject, false);
      SetEyesMaterial(s->materialAsset);
      break;
    case T::Vureze:
      SetLook(root, vurezeMesh, s->materialAsset);
      Show(itemObject, false);
      if (eng::Object* e = vurezeEyes.get())
        for (auto* r : e->GetComponentsInChildren<eng::MeshRenderer>(true)) r->setSharedMaterial(s->materialAsset);
      break;
  }
}

// Shows the bare part in its default material and unlocks the tile. The background is not touched,
// so a rarity colour from an earlier item remains.
void CosmeticDisplayer::SetDisplayAsDefault(T slot) {
  RemovePreview();
  PlaceRoot(slot);
  eng::Object* root = ModelRoot();
  ShowRenderer(root, true);
  Show(eyes.get(), slot == T::Hat || slot == T::Skin);
  Show(vurezeEyes.get(), slot == T::Vureze);
  Show(ItemObject(), false);
  if (slot == T::Body) SetLook(root, bodyMesh, CosmeticsManager::defaultSkin);
  else if (slot == T::Vureze) SetLook(root, vurezeMesh, CosmeticsManager::defaultVureze);
  else SetLook(root, headMesh, CosmeticsManager::defaultSkin);
  SetLocked(false);
}

void CosmeticDisplayer::SetLocked(bool locked) { Show(LockOverlay(), locked); }

void CosmeticDisplayer::SetEyesMaterial(const eng::MaterialRef& mat) {
  eng::Object* e = eyes.get();
  if (!e || !mat) return;
  for (auto* r : e->GetComponentsInChildren<eng::MeshRenderer>(true)) r->setSharedMaterial(mat);
}

eng::Button* CosmeticDisplayer::GetButton() {
  // Looked up on first use and kept in a handle. While the handle is empty each call searches
  // again, and the result is null on a tile without a button.
  if (!_button.get()) _button = GetComponent<eng::Button>();
  return _button.get();
}
