/*
 * Hides the parent's mesh and its "eyes" child while the item is worn, and shows both again on
 * removal.
 */
#include "game/cosmetics/remove_head.h"

#include "engine/core/reflect.h"
#include "engine/render/components.h"

TWK_COMPONENT(RemoveHead) {}

void RemoveHead::ShowHead(bool show) const {
  eng::Transform* head = transform().parent();
  if (!head) return;
  // Only the renderer is switched, as this item is the head's child.
  if (auto* r = head->object().GetComponent<eng::MeshRenderer>()) r->setEnabled(show);
  if (eng::Transform* eyes = head->Find("eyes")) eyes->object().SetActive(show);
}

void RemoveHead::OnCosmeticEquip(BearCosmetics& /*bear*/) { ShowHead(false); }
void RemoveHead::OnCosmeticRemoved(BearCosmetics& /*bear*/) { ShowHead(true); }
