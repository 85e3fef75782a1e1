#pragma once
// Line renderers: a strip through a list of points, turned to face the camera at every point.
#include "engine/math/curve.h"
#include "engine/render/components.h"

#include <vector>

namespace eng {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are in the object's space (they move with it)
  bool loop = false;          // joins the last point back to the first
  // Width and colour along the line, by distance from the first point (0) to the end (1). A
  // curve with keys gives the width in metres instead of startWidth..endWidth; a gradient with
  // keys gives the colour instead of startColor..endColor.
  float startWidth = 0.1f, endWidth = 0.1f;
  Curve widthCurve;
  Color startColor = Color::White(), endColor = Color::White();
  Gradient colorGradient;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n);
  // Out of range: logged and ignored (a zero point).
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;

  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  Bounds bounds() const override;
  // Two vertices a point (and two more closing a loop), in world space; nothing below two points.
  bool BuildGeometry(const Vec3& camPos, const Quat& camRot, Mesh& out) const override;

 protected:
  MaterialRef defaultMaterial() const override;

 private:
  std::vector<Vec3> WorldPoints() const;
};

}  // namespace eng
