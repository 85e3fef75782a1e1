/*
 * Writes the pose to both body and transform so neither keeps the old place, then clears the
 * velocities.
 */
#include "game/level/socket_snap.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"

void SeatInSocket(eng::Rigidbody& body, eng::Transform& self, const eng::Transform& socket) {
  body.MovePosition(socket.position());
  body.MoveRotation(socket.rotation());
  self.SetPositionAndRotation(socket.position(), socket.rotation());
  body.setVelocity(eng::Vec3(0.0f));
  body.setAngularVelocity(eng::Vec3(0.0f));
}
