/*
 * Converts local control points to a world-space curve once and hands out the cached result until
 * it is dropped.
 */
#include "game/level/platforms/bezier_path.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

#include <vector>

TWK_COMPONENT(BezierPath) { t.field("path", &BezierPath::path); }

const eng::CurvePath& BezierPath::World() {
  // A later move of the object does not show until Refresh is called.
  if (!built_) {
    std::vector<eng::Vec3> points;
    points.reserve(path.Points().size());
    for (const eng::Vec3& p : path.Points()) points.push_back(transform().TransformPoint(p));
    world_ = eng::CurvePath(std::move(points), path.GetMode(), path.Closed());
    built_ = true;
  }
  return world_;
}

const eng::CurvePath& BezierPath::Of(const eng::Handle<BezierPath>& p) {
  // Static, so the returned reference stays valid when there is no path object.
  static const eng::CurvePath empty;
  return p ? p->World() : empty;
}
