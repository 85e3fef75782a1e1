#pragma once
// Implemented by ground objects that react to the player standing on them: called in every physics
// step in which the player stands on the collider's object.
class IPlayerCollisionDetector {
 public:
  virtual ~IPlayerCollisionDetector() = default;
  virtual void OnPlayerCollision() = 0;
};
