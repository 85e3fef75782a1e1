/*
 * Gives a stomp and a hard enough hit by a grabbable object one common end, Break, which spawns
 * the optional effect and sound before it destroys the object.
 */
#include "game/level/destructible.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/level/grabbable_object.h"

TWK_COMPONENT(Destructible) {
  t.field("destroyParticles", &Destructible::destroyParticles);
  t.field("sound", &Destructible::sound);
}

void Destructible::OnCollisionEnter(const eng::Collision& c) {
  const eng::Object* other = c.rigidbody ? &c.rigidbody->object() : &c.collider->object();
  if (!other->GetComponent<GrabbableObject>()) return;
  // Compares squares to spare a root: a hit at speed 8 gives 64 and does nothing, one at 11 gives
  // 121 and breaks the object.
  if (glm::dot(c.relativeVelocity, c.relativeVelocity) > 100.0f) Break();
}

void Destructible::Break() {
  // A stomp and a hit in the same step break it once.
  if (broken_) return;
  broken_ = true;
  const eng::Vec3 pos = transform().position();
  if (!destroyParticles.empty()) eng::World().Instantiate(destroyParticles, pos, transform().rotation());
  if (sound)
    if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(sound, pos, 90, 110, 1, 40);
  eng::Destroy(&object());
}
