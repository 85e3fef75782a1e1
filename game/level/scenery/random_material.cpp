/*
 * At start walks each child's subtree and draws separately for every mesh renderer, so neighbours
 * may get the same material.
 */
#include "game/level/scenery/random_material.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/render/components.h"

TWK_COMPONENT(RandomMaterial) { t.field("materials", &RandomMaterial::materials); }

void RandomMaterial::Start() {
  // With no materials there is nothing to index, and the renderers keep theirs.
  if (materials.empty()) return;
  const int n = int(materials.size());
  for (int i = 0; i < object().childCount(); ++i)
    object().child(i)->ForEach([&](eng::Object& o) {
      if (auto* r = o.GetComponent<eng::MeshRenderer>()) r->setSharedMaterial(materials[std::size_t(eng::Random::Range(0, n))]);
    });
}
