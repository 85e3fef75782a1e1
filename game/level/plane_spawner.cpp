/*
 * When the player enters its trigger, picks the plane closest to the spawner, moves it to the
 * parking pose and stops its motion.
 */
#include "game/level/plane_spawner.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/paper_plane.h"

TWK_COMPONENT(PlaneSpawner) {}

void PlaneSpawner::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  const eng::Transform& tr = transform();
  // Without a child the spawner's own pose is used.
  const eng::Transform* pose = tr.childCount() > 0 ? tr.GetChild(0) : &tr;
  PaperPlane* nearest = nullptr;
  float best = 0;
  for (PaperPlane* p : eng::World().FindObjectsOfType<PaperPlane>()) {
    const eng::Vec3 d = p->transform().position() - tr.position();
    const float sq = glm::dot(d, d);
    if (!nearest || sq < best) {
      nearest = p;
      best = sq;
    }
  }
  // A flown plane carries the player tag and can trip this trigger itself, so it must not be moved
  // in flight. No farther plane is fetched instead.
  if (!nearest || nearest->IsPlayerIn()) return;
  nearest->transform().SetPositionAndRotation(pose->position(), pose->rotation());
  if (eng::Rigidbody* b = nearest->GetComponent<eng::Rigidbody>()) {
    // Otherwise the plane would carry its old speed and spin away from the new pose.
    b->setVelocity(eng::Vec3(0.0f));
    b->setAngularVelocity(eng::Vec3(0.0f));
  }
}
