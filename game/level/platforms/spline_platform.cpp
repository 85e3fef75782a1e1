/*
 * Carries a platform along a path that is found by object name. Start fetches the path, its length
 * and the mover. Each mover step then advances pathOffset and builds the goal from the path point,
 * an offset turned with the flow, a dip near the ends and two sine waves. LateUpdate removes the
 * platform once the distance exceeds the length.
 */
#include "game/level/platforms/spline_platform.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/fast_math.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(SplinePlatform) {
  t.state("mover", &SplinePlatform::mover);
  t.state("path", &SplinePlatform::path);
  t.field("speed", &SplinePlatform::speed);
  t.state("limit", &SplinePlatform::limit);
  t.field("pathOffset", &SplinePlatform::pathOffset);
  t.field("sinkSpeed", &SplinePlatform::sinkSpeed);
  t.field("positionOffset", &SplinePlatform::positionOffset);
  t.field("rotationOffset", &SplinePlatform::rotationOffset);
  t.state("_flowRotation", &SplinePlatform::_flowRotation);
}

void SplinePlatform::Start() {
  if (eng::Object* o = eng::World().Find(paths::kFloatingPlatformsPath)) path = o->GetComponent<BezierPath>();
  limit = BezierPath::Of(path).Length();
  mover = Attach(*this, *this);
  started_ = true;
}

float SplinePlatform::GetSinkingOffset() const {
  // sinkSpeed is a divisor below; zero or less means no dip.
  if (sinkSpeed <= 0) return 0;
  const float d = Distance();
  // With sinkSpeed 10 and limit 100, distance 4 gives 0.6 and distance 95 gives 0.5.
  if (d < sinkSpeed) return (sinkSpeed - d) / sinkSpeed;
  if (d > limit - sinkSpeed) return (d - (limit - sinkSpeed)) / sinkSpeed;
  return 0;
}

void SplinePlatform::UpdateMovement(eng::Vec3& goalPosition, eng::Quat& goalRotation, float deltaTime) {
  const eng::CurvePath& p = BezierPath::Of(path);
  // Advanced before the empty check, so a platform without a path still passes its limit of 0 and
  // gets removed.
  pathOffset += speed * deltaTime;
  if (p.Empty()) return;  // nothing to follow: stay put until removed
  const float d = Distance();
  const eng::Vec3 here = p.PositionAtDistance(d);
  const eng::Vec3 ahead = p.PositionAtDistance(eng::Clamp(d + speed * eng::Time::fixedDeltaTime(), 0.0f, limit));
  const eng::Vec3 back = here - ahead;
  // At a positive speed the forward axis faces against the travel. At the path's end both points
  // coincide and the last rotation is kept.
  if (glm::dot(back, back) >= 1e-10f) _flowRotation = eng::LookRotation(back);
  // The full dip is 4 units. Bob and sway depend on distance, not time, so a platform that stands
  // still does not bob.
  goalPosition = here + _flowRotation * positionOffset + eng::Vec3(0, -4 * GetSinkingOffset(), 0) +
                 eng::Vec3(0, 0.4f * FastMath::Sin(0.2f * d), 0) + eng::Vec3(2 * FastMath::Sin(0.1f * d), 0, 0);
  goalRotation = _flowRotation * eng::AngleAxis(rotationOffset, eng::kVec3Up);
}

void SplinePlatform::LateUpdate() {
  // limit is 0 until Start has measured the path, so without started_ an authored pathOffset above
  // zero would remove the platform at once.
  if (started_ && pathOffset > limit) DestroyPlatform();
}

void SplinePlatform::DestroyPlatform() {
  if (eng::PhysicsMover* m = mover.get()) {
    m->setEnabled(false);
    if (auto* s = eng::MotorSystem::Get()) s->Unregister(*m);
  }
  eng::Destroy(&object());
}
