/*
 * Waits for one particular object, the bottle cap, to enter the trigger, then removes the key in
 * the hand, raises the real one by 30 units and destroys itself.
 */
#include "game/level/mouse_key.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

TWK_COMPONENT(MouseKey) {
  t.field("bottleCap", &MouseKey::bottleCap);
  t.field("handKey", &MouseKey::handKey);
  t.field("realKey", &MouseKey::realKey);
}

void MouseKey::OnTriggerEnter(eng::Collider& other) {
  const eng::Object* cap = bottleCap.get();
  // Once destruction is pending, another entry must not raise the key a further 30 units.
  if (!cap || &other.object() != cap || object().destroying()) return;
  if (eng::Object* hand = handKey.get()) eng::Destroy(hand);
  if (eng::Object* k = realKey.get()) k->transform().Translate(eng::Vec3(0, 30, 0), true);
  eng::Destroy(&object());
}
