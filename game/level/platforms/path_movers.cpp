/*
 * Three small components that work on the transform directly, without a mover body. The path
 * runner advances a distance along its curve and looks up the point there. The connector re-aims
 * just before drawing, and the recorder takes the difference of positions between fixed steps.
 */
#include "game/level/platforms/path_movers.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

TWK_COMPONENT(BezierController) {
  t.field("path", &BezierController::path);
  t.field("speed", &BezierController::speed);
  t.field("offset", &BezierController::offset);
  t.state("limit", &BezierController::limit);
  t.state("lastPos", &BezierController::lastPos);
}

TWK_COMPONENT(TrainConnector) { t.field("target", &TrainConnector::target); }

TWK_COMPONENT(MovingPlateform) {
  t.state("relativePosition", &MovingPlateform::relativePosition);
  t.state("lastPosition", &MovingPlateform::lastPosition);
}

// Measured once, so a path changed later keeps the old loop length here.
void BezierController::Start() { limit = BezierPath::Of(path).Length(); }

void BezierController::FixedUpdate() {
  // A path of no length never wraps: nothing to run along.
  if (limit <= 0) return;
  // Wrapping subtracts limit instead of resetting to zero, which keeps the overshoot: with limit
  // 50, an offset of 50.3 becomes 0.3.
  offset += speed * eng::Time::deltaTime();
  while (offset > limit) offset -= limit;
  lastPos = transform().position();
  const eng::Vec3 next = BezierPath::Of(path).PositionAtDistance(offset);
  transform().setPosition(next);
  const eng::Vec3 d = next - lastPos;
  // A move shorter than 0.00001 units gives no usable direction, so the old rotation stays.
  if (glm::dot(d, d) >= 1e-10f) transform().setRotation(eng::LookRotation(d));
}

void TrainConnector::OnWillRenderObject() {
  if (eng::Object* t = target.get()) transform().LookAt(t->transform().position());
}

// Makes the first displacement count from the object's place, not from the origin.
void MovingPlateform::Start() { lastPosition = transform().position(); }

void MovingPlateform::FixedUpdate() {
  const eng::Vec3 p = transform().position();
  relativePosition = p - lastPosition;
  lastPosition = p;
}
