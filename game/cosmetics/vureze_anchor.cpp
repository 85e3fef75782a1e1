/*
 * Moves the companion between the body part that holds this item and the anchor on the item.
 * Equipping looks the companion up among the parent's children and keeps a handle, which removal
 * relies on because the companion then sits under the anchor.
 */
#include "game/cosmetics/vureze_anchor.h"

#include "engine/core/reflect.h"
#include "game/core/save_manager.h"

TWK_COMPONENT(VurezeAnchor) { t.field("vurezeAnchor", &VurezeAnchor::vurezeAnchor); }

namespace {
void ShowStrap(eng::Object& companion, bool show) {
  if (eng::Transform* strap = companion.transform().Find("vureze_strap")) strap->object().SetActive(show);
}
}  // namespace

void VurezeAnchor::OnCosmeticEquip(BearCosmetics& /*bear*/) {
  eng::Transform* part = transform().parent();
  if (!part) return;
  eng::Transform* v = part->Find("Vureze");
  if (!v) v = part->Find("vureze");
  _vureze = v ? &v->object() : nullptr;
  eng::Object* companion = _vureze.get();
  if (!companion) return;
  if (eng::Object* anchor = vurezeAnchor.get()) companion->SetParent(anchor, false);
  // Zeroed after the reparenting, so that the offsets count from the anchor.
  companion->transform().setLocalPosition(eng::Vec3(0.0f));
  companion->transform().setLocalEulerAngles(eng::Vec3(0.0f));
  // The companion stays hidden while the current save is in the tutorial.
  companion->SetActive(!SaveManager::GetCurrentSave().tutorial);
  ShowStrap(*companion, false);
}

void VurezeAnchor::OnCosmeticRemoved(BearCosmetics& /*bear*/) {
  eng::Object* companion = _vureze.get();
  eng::Transform* part = transform().parent();
  // Without an earlier successful equip the handle is empty and nothing moves.
  if (!companion || !part) return;
  companion->SetParent(&part->object(), false);
  companion->SetAsFirstSibling();
  companion->transform().setLocalPosition(eng::Vec3(0, -0.84f, 0));
  companion->transform().setLocalEulerAngles(eng::Vec3(0.0f));
  ShowStrap(*companion, true);
}
