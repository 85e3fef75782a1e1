/*
 * Shrinks the ice while a hot object touches it; once the size falls below 0.2, the key is moved
 * to this block's position and the block is destroyed.
 */
#include "game/level/melting_ice.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(MeltingIce) {
  t.field("iceTransform", &MeltingIce::iceTransform);
  t.field("key", &MeltingIce::key);
  t.field("size", &MeltingIce::size);
}

void MeltingIce::OnTriggerStay(eng::Collider& other) {
  if (melted_ || !other.object().CompareTag(tags::kHot)) return;
  // From 1 to 0.2 at 0.4 a second takes 0.8 / 0.4 = 2 seconds. Each hot collider inside makes its
  // own call, so two melt it twice as fast.
  size -= 0.4f * eng::Time::deltaTime();
  if (eng::Object* ice = iceTransform.get()) ice->transform().setLocalScale(eng::Vec3(size));
  if (size >= 0.2f) return;
  // Two hot colliders in one step must not free the key twice.
  melted_ = true;
  if (eng::Object* k = key.get()) k->transform().setPosition(transform().position());
  eng::Destroy(&object());
}
