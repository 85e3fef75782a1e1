/*
 * Moves each bee along a shared path by advancing its own distance and looking up the point there.
 * Start measures the path and draws one fixed offset per bee, which Update adds to that point so
 * the bees do not fly in a single line. Only children with an entry in offsets are moved.
 */
#include "game/level/creatures/flying_bees.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/level/platforms/bezier_path.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>

TWK_COMPONENT(FlyingBees) {
  t.field("path", &FlyingBees::path);
  t.field("speed", &FlyingBees::speed);
  t.field("offsets", &FlyingBees::offsets);
  t.state("randomOffsets", &FlyingBees::randomOffsets);
  t.state("limit", &FlyingBees::limit);
}

void FlyingBees::Start() {
  limit = BezierPath::Of(path).Length();
  randomOffsets.resize(offsets.size());
  for (eng::Vec3& r : randomOffsets) r = eng::Random::InsideUnitSphere();
  lastPos.assign(offsets.size(), eng::Vec3(0.0f));
}

void FlyingBees::Update() {
  const eng::CurvePath& world = BezierPath::Of(path);
  const int n = std::min(object().childCount(), int(offsets.size()));
  for (int i = 0; i < n; ++i) {
    const std::size_t k = std::size_t(i);
    offsets[k] += speed * eng::Time::deltaTime();
    // Keeps the remainder on wrapping: on a path of 20, a distance of 20.3 becomes 0.3, so the bee
    // does not lose ground at the seam. One subtraction is enough while a frame's step is shorter
    // than the path.
    if (offsets[k] > limit) offsets[k] -= limit;
    eng::Transform& bee = object().child(i)->transform();
    lastPos[k] = bee.position();
    const eng::Vec3 next = world.PositionAtDistance(offsets[k]) + randomOffsets[k];
    bee.setPosition(next);
    // A bee that has hardly moved keeps its heading, as a zero vector has no direction.
    if (glm::length2(next - lastPos[k]) >= 1e-10f) bee.setForward(next - lastPos[k]);
  }
}
