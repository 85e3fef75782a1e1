/*
 * Gives the mesh renderer on its own object a new shared material; an empty material or missing
 * renderer changes nothing.
 */
#include "game/cosmetics/sync_skin.h"

#include "engine/render/components.h"

TWK_COMPONENT(SyncSkin) {}

void SyncSkin::UpdateSkin(const eng::MaterialRef& mat) {
  if (!mat) return;
  if (auto* r = GetComponent<eng::MeshRenderer>()) r->setSharedMaterial(mat);
}
