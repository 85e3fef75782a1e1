/*
 * Carries an object by physics instead of parenting it to the player. FixedUpdate pulls the body
 * toward the player, lets go of it when it is too far away and seats it when its socket is near.
 * LateUpdate then places two children of the player's model on the object's first two children.
 * Both run only while isGrabed is set, and letting go passes through
 * PlayerController::GrabObject(nullptr).
 */
#include "game/level/grabbable_object.h"

#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/level/socket_snap.h"
#include "game/player/player_controller.h"

#include <algorithm>

TWK_COMPONENT(GrabbableObject) {
  t.field("hitSound", &GrabbableObject::hitSound);
  t.field("snapTarget", &GrabbableObject::snapTarget);
  t.field("startForce", &GrabbableObject::startForce);
  t.state("isGrabed", &GrabbableObject::isGrabed);
}

namespace {
float Sqr(const eng::Vec3& v) { return glm::dot(v, v); }
}  // namespace

void GrabbableObject::Start() {
  body = GetComponent<eng::Rigidbody>();
  isGrabed = false;
  if (body && Sqr(startForce) >= 1e-10f) body->AddForce(startForce, eng::ForceMode::Force);
}

void GrabbableObject::FixedUpdate() {
  eng::Rigidbody* b = body.get();
  PlayerController* player = PlayerController::instance.get();
  if (!isGrabed || !b || !player) return;
  const eng::Vec3 bear = player->transform().position();
  const eng::Vec3 pos = b->position();
  const eng::Vec3 toBear = bear - pos;
  const eng::Vec3 vel = b->velocity();
  const float d2 = Sqr(toBear);
  // The angle between the motion and the direction to the player stiffens the pull below: the
  // factor is 5 at an angle of 0 and 25 at 50. When either vector is almost zero it has no usable
  // direction, so the angle counts as 0.
  const float a = Sqr(vel) * Sqr(toBear) < 1e-30f ? 0.0f : eng::Angle(vel, toBear);
  eng::Object* socket = snapTarget.get();
  const bool snaps = socket && Sqr(socket->transform().position() - pos) < 3;
  // A pull added in the step that seats the object would still act in the simulation that follows
  // and carry it out of its socket.
  if (!snaps && d2 > 5 && d2 < 100) b->AddForce(toBear * (5 + 0.4f * a), eng::ForceMode::Acceleration);
  bool dropped = false;
  // This is a squared distance, so the limit is about 5.5 units. The dropped flag keeps
  // GrabObject(nullptr) from running a second time when the socket is also in reach in this step.
  if (d2 > 30) {
    player->GrabObject(nullptr);
    dropped = true;
  }
  if (snaps) {
    if (!dropped) player->GrabObject(nullptr);
    SeatInSocket(*b, transform(), socket->transform());
  }
}

void GrabbableObject::LateUpdate() {
  if (!isGrabed || object().childCount() < 2) return;
  PlayerController* player = PlayerController::instance.get();
  eng::Object* model = player && player->object().childCount() > 0 ? player->object().child(0) : nullptr;
  if (!model || model->childCount() < 5) return;
  // Hands are children 3 and 4 of the model and their handles are children 0 and 1 of this object,
  // which is why the checks above ask for at least five and two children.
  for (int hand = 0; hand < 2; ++hand) {
    const eng::Transform& handle = object().child(hand)->transform();
    model->child(3 + hand)->transform().SetPositionAndRotation(handle.position(), handle.rotation());
  }
}

void GrabbableObject::OnCollisionEnter(const eng::Collision& c) {
  if (!hitSound) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Grows with the square of the impact speed: speed 5 gives 0.25 and passes 55 as the first
  // number below, while speed 10 or more gives 1 and passes 40.
  const float v = std::min(0.01f * Sqr(c.relativeVelocity), 1.0f);
  gm->CreateSound(hitSound, transform().position(), std::max(60 - 20 * v, 20.0f), 70, v, 40);
}
