/*
 * Advances a distance round the track, wraps it at the loop length set in Start and turns the car
 * along the line from its previous position to the new one.
 */
#include "game/level/platforms/train_platform.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(TrainPlatform) {
  t.state("mover", &TrainPlatform::mover);
  t.field("path", &TrainPlatform::path);
  t.field("speed", &TrainPlatform::speed);
  t.field("offset", &TrainPlatform::offset);
  t.state("limit", &TrainPlatform::limit);
  t.state("lastPos", &TrainPlatform::lastPos);
}

void TrainPlatform::Start() {
  // Five control points give 20 x 5 - 8.5 = 91.5 units.
  limit = 20.0f * static_cast<float>(BezierPath::Of(path).PointCount()) - 8.5f;
  mover = Attach(*this, *this);
}

void TrainPlatform::UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) {
  // An empty track has a negative loop length, which would never wrap.
  if (limit <= 0) return;
  // The wrap carries the overshoot on: with limit 91.5, 91.7 becomes 0.2.
  offset += speed * deltaTime;
  while (offset > limit) offset -= limit;
  // Must be saved before goalPosition is overwritten, as the heading is taken from the difference.
  lastPos = goalPosition;
  goalPosition = BezierPath::Of(path).PositionAtDistance(offset);
  const eng::Vec3 d = goalPosition - lastPos;
  if (glm::dot(d, d) >= 1e-10f) goalRotation = eng::LookRotation(d);
}
