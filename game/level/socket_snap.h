#pragma once
// Seating a loose prop in its socket, shared by the carried and the pushed props.
namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng

// Moves the body and its transform onto the socket's pose and leaves it with no motion.
void SeatInSocket(eng::Rigidbody& body, eng::Transform& self, const eng::Transform& socket);
