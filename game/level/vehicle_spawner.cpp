/*
 * Moves the last driven car to a spot ahead of and above the spawner, turned the same way; without
 * a car the entry does nothing.
 */
#include "game/level/vehicle_spawner.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(VehicleSpawner) { t.state("vehicle", &VehicleSpawner::vehicle); }

void VehicleSpawner::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::Object* car = vehicle.get();
  if (!car) return;
  const eng::Transform& tr = transform();
  car->transform().SetPositionAndRotation(tr.position() + tr.forward() * kAhead + tr.up() * kAbove, tr.rotation());
  if (eng::Rigidbody* b = car->GetComponent<eng::Rigidbody>()) {
    // Otherwise the car would arrive with the speed of its fall.
    b->setVelocity(eng::Vec3(0.0f));
    b->setAngularVelocity(eng::Vec3(0.0f));
  }
}
