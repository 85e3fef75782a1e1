#pragma once
// A path placed in a scene: control points in the object's own space, read in world space by the
// movers that follow it. The world path is built on first use, so the object may be placed or
// parented before then.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"

class BezierPath : public eng::Component {
 public:
  // Data: {"points": [[x, y, z], ...], "mode": "catmull-rom" | "linear", "closed": false}.
  eng::CurvePath path;

  // The path in world space.
  const eng::CurvePath& World();
  // Drops the cached world path (after the points or the object moved).
  void Refresh() { built_ = false; }

  // The world path of a scene reference; an empty path when there is none.
  static const eng::CurvePath& Of(const eng::Handle<BezierPath>& p);

 private:
  eng::CurvePath world_;
  bool built_ = false;
};
