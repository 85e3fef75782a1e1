/*
 * Holds two independent ropes. RopeSimulation lays out points and segments in Start, moves them in
 * the physics step and copies them to the line renderer just before drawing. Rope leaves the
 * motion to a spring joint and only keeps a two-point line in place between the object and its
 * anchor.
 */
#include "game/level/ropes/rope_simulation.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(RopeSimulation) {
  t.field("iteration", &RopeSimulation::iteration);
  t.field("pointCount", &RopeSimulation::pointCount);
  t.field("lengthFactor", &RopeSimulation::lengthFactor);
  t.field("relativeAnchorPosition", &RopeSimulation::relativeAnchorPosition);
  t.field("groundCollision", &RopeSimulation::groundCollision);
  t.field("collisionLayers", &RopeSimulation::collisionLayers);
  t.field("lr", &RopeSimulation::lr);
}

TWK_COMPONENT(Rope) {
  t.field("lr", &Rope::lr);
  t.field("jointPos", &Rope::jointPos);
}

eng::Vec3 RopeSimulation::Segment::GetCenter(const std::vector<Point>& pts) const {
  return (pts[pointA].position + pts[pointB].position) * 0.5f;
}

eng::Vec3 RopeSimulation::Segment::GetDir(const std::vector<Point>& pts) const {
  const eng::Vec3 d = pts[pointA].position - pts[pointB].position;
  const float len = glm::length(d);
  // Points that almost coincide have no usable direction; zero avoids a division by nearly
  // nothing, and both ends then go to their common centre.
  return len < 1e-5f ? eng::Vec3(0.0f) : d / len;
}

void RopeSimulation::Start() {
  points.clear();
  segments.clear();
  const eng::Vec3 origin = transform().position();
  const int n = std::max(0, pointCount);
  points.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Point& p = points[static_cast<std::size_t>(i)];
    p.position = i == 0 ? origin : origin + relativeAnchorPosition * (static_cast<float>(i) / static_cast<float>(n));
    // Equal positions mean no starting velocity, since the simulation reads velocity from their
    // difference.
    p.previousPosition = p.positionBeforeUpdate = p.position;
  }
  // The check guards front and back, which must not be called on an empty vector. A rope of one
  // point simply locks that point.
  if (n > 0) points.front().isLocked = points.back().isLocked = true;
  for (int i = 1; i < n; ++i) {
    const float rest = glm::length(points[static_cast<std::size_t>(i)].position - points[static_cast<std::size_t>(i - 1)].position);
    // A lengthFactor above 1 makes the segments longer than the gaps they span, so the rope has
    // slack and sags.
    segments.push_back(Segment{i - 1, i, rest * lengthFactor});
  }
  if (eng::LineRenderer* l = lr.get()) {
    l->setPositionCount(n);
    for (int i = 0; i < n; ++i) l->SetPosition(i, points[static_cast<std::size_t>(i)].position);
  }
}

void RopeSimulation::FixedUpdate() {
  const eng::LineRenderer* l = lr.get();
  // While unseen, the points keep their last state and the motion resumes from there.
  if (!l || !l->isVisible()) return;
  Simulate();
}

void RopeSimulation::Simulate() {
  if (points.empty()) return;  // a rope of no points has nothing to move
  // The first point follows the object; the last one is locked and stays at the world position
  // Start gave it.
  points.front().position = transform().position();
  const eng::Vec3 fall = eng::Physics::gravity() * sqrDeltatime;
  for (Point& p : points) {
    if (p.isLocked) continue;
    // Verlet step: the distance moved last time is repeated as velocity, then gravity is added.
    // Under a gravity of 10 a free point falls 0.004 units in the first step and 0.008 in the
    // second. The old position is set aside because previousPosition is still needed for the
    // difference.
    p.positionBeforeUpdate = p.position;
    p.position += p.position - p.previousPosition;
    p.position += fall;
  }
  // Correcting one segment disturbs its neighbours, so the passes repeat; more of them make the
  // rope stiffer and cost more.
  for (int it = 0; it < iteration; ++it) {
    for (const Segment& s : segments) {
      // Centre and direction are both taken before either end moves, so the two corrections rest
      // on the same state.
      const eng::Vec3 c = s.GetCenter(points);
      const eng::Vec3 d = s.GetDir(points);
      Point& a = points[static_cast<std::size_t>(s.pointA)];
      Point& b = points[static_cast<std::size_t>(s.pointB)];
      if (!a.isLocked) a.position = c + d * (s.length / 2);
      // Beside a locked point only the free end moves, which halves the error per pass: with A
      // locked at 0, B at 2 and a length of 1, B goes to 1.5.
      if (!b.isLocked) b.position = c - d * (s.length / 2);
    }
  }
  for (Point& p : points) {
    if (!p.isLocked && groundCollision) {
      eng::RaycastHit hit;
      // The ray starts 1 unit above the point and ends 0.05 below it, so a point that has sunk
      // slightly into the ground is still found and set 0.05 off the surface. Hits on the rope's
      // own object are ignored.
      if (eng::Physics::Raycast(p.position + eng::kVec3Up, -eng::kVec3Up, hit, 1.05f, collisionLayers,
                                eng::QueryTriggers::Ignore) &&
          &hit.collider->object() != &object())
        p.position = hit.point + hit.normal * 0.05f;
    }
    // Done after the constraints and the ground, so their corrections count as velocity in the
    // next step.
    p.previousPosition = p.positionBeforeUpdate;
  }
}

void RopeSimulation::OnWillRenderObject() {
  eng::LineRenderer* l = lr.get();
  if (!l) return;
  if (l->positionCount() != static_cast<int>(points.size())) l->setPositionCount(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) l->SetPosition(static_cast<int>(i), points[i].position);
}

void Rope::Start() {
  // Fixed in world space at the start; the object swings while this end of the line stays.
  const eng::Vec3 anchor = transform().position() + jointPos;
  if (eng::LineRenderer* l = lr.get()) {
    if (l->positionCount() < 2) l->setPositionCount(2);
    l->SetPosition(1, anchor);
  }
  if (auto* joint = GetComponent<eng::SpringJoint>()) joint->connectedAnchor = anchor;
}

void Rope::OnWillRenderObject() {
  if (eng::LineRenderer* l = lr.get(); l && l->positionCount() > 0) l->SetPosition(0, transform().position());
}

void Rope::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayerAttack)) return;
  auto* body = GetComponent<eng::Rigidbody>();
  if (!body) return;
  const eng::Vec3 attacker = other.object().root()->transform().position();
  // The push points away from the attacker's root and is not normalised, so it grows with
  // distance: 1.5 units apart gives 300.
  body->AddForce((transform().position() - attacker) * 200.0f);  // a push for one physics step
}
