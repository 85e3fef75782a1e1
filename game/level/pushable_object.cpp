/*
 * Turns contact with the player and attack hits into pushes on the body, and plays a sound on
 * impact. Meanwhile Update seats the object in its socket when it comes close enough. Seating
 * clears canSnap, which stays off until the object has moved away, so a seated object can be
 * pushed out again.
 */
#include "game/level/pushable_object.h"

#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/level/socket_snap.h"

#include <algorithm>

TWK_COMPONENT(PushableObject) {
  t.field("pushForce", &PushableObject::pushForce);
  t.field("hitForce", &PushableObject::hitForce);
  t.field("snapTarget", &PushableObject::snapTarget);
  t.field("canSnap", &PushableObject::canSnap);
  t.field("hitSound", &PushableObject::hitSound);
}

namespace {
float Sqr(const eng::Vec3& v) { return glm::dot(v, v); }
}  // namespace

void PushableObject::Start() { body = GetComponent<eng::Rigidbody>(); }

void PushableObject::Update() {
  eng::Object* socket = snapTarget.get();
  eng::Rigidbody* b = body.get();
  // Without a socket the object can still be pushed; it just never snaps.
  if (!socket || !b) return;
  const float d2 = Sqr(socket->transform().position() - transform().position());
  if (!canSnap) {
    // Distances are squared here: the object seats within about 1.41 units and is armed again
    // beyond about 1.73. Between the two a freshly seated object is not pulled back.
    if (d2 > 3) canSnap = true;
    return;
  }
  if (d2 >= 2) return;
  SeatInSocket(*b, transform(), socket->transform());
  canSnap = false;
}

void PushableObject::OnTriggerEnter(eng::Collider& other) {
  eng::Rigidbody* b = body.get();
  if (!b || !other.object().CompareTag(tags::kPlayerAttack)) return;
  const eng::Vec3 from = other.object().root()->transform().position();
  // The push grows with the distance from the attacker's root, since the offset is not normalized.
  b->AddForce((transform().position() - from) * static_cast<float>(hitForce), eng::ForceMode::Acceleration);
}

void PushableObject::OnCollisionStay(const eng::Collision& c) {
  eng::Rigidbody* b = body.get();
  if (!b || !c.collider || !c.collider->object().CompareTag(tags::kPlayer)) return;
  const eng::Vec3 from = c.collider->object().root()->transform().position();
  // Applied again for as long as the contact lasts, whereas an attack pushes once per trigger
  // entry.
  b->AddForce((transform().position() - from) * static_cast<float>(pushForce), eng::ForceMode::Acceleration);
}

void PushableObject::OnCollisionEnter(const eng::Collision& c) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !hitSound) return;
  // An impact at 5 units/s gives 0.25; from 10 up the value is capped at 1.
  const float v = std::min(0.01f * Sqr(c.relativeVelocity), 1.0f);
  gm->CreateSound(hitSound, transform().position(), 50, 60, v, 40);
}
