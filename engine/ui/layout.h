#pragma once
// Interface layout: canvases and rectangle transforms.
//
// A screen-space canvas covers the screen. Its world space is screen pixels (origin bottom-left,
// y up); its own units are canvas units, scaled against a reference resolution (1280 x 720 by
// default), so a layout made for 1280 x 720 covers 2560 x 1440 at twice the size. A world-space
// canvas is placed by its transform and sized by its rectangle; it faces along its transform's
// forward axis (+z), the way a camera looking along +z reads it.
//
// A RectTransform places its object inside the parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of its own size), anchored position (the pivot relative to the anchor
// point) and size delta (the size beyond the anchors' span). It writes the result into the
// object's transform (local x and y), so world positions read through the transform as usual.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <array>

namespace eng {

class Canvas;
class Transform;
struct Ray;

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void Awake() override { Apply(); }

  // Setters re-apply this rectangle and its children at once.
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s);
  // Sets sizeDelta so the rectangle has this size along the axis (0 x, 1 y).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  Vec2 size() const { return rect().Size(); }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  // The world-space rectangle spanned by the corners (exact when not rotated).
  Rect worldRect() const;
  // Whether a world point (x, y) lies inside, tested in local space.
  bool ContainsWorldPoint(Vec2 p) const;
  // Whether a world point lies inside once brought onto this rectangle's plane (local z ignored):
  // the hit test of world-space canvases.
  bool ContainsWorldPoint(const Vec3& p) const;

  RectTransform* parentRect() const;
  Canvas* canvas() const;  // the nearest canvas above or on this object

  // Recomputes the transform from the parent's rectangle: this object, then its descendants.
  void Apply();
  // Applies the chain of rectangles from the root canvas down to this one.
  void Refresh();

 private:
  void ApplySelf();
  // ApplySelf under a parent whose rectangle is known, then the same for the children with this
  // rectangle: one pass over the tree instead of one walk to the root per rectangle.
  void ApplyWithParent(const Rect* parentRect);
};

class Canvas final : public Component {
 public:
  enum RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
  enum ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  int renderMode = ScreenSpaceOverlay;
  int scaleMode = ScaleWithScreenSize;
  Vec2 referenceResolution{1280.0f, 720.0f};
  // 0 matches the width, 1 the height, between: a logarithmic blend.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;
  int sortingOrder = 0;

  void Awake() override;

  bool isRootCanvas() const;
  bool screenSpace() const { return renderMode != WorldSpace; }
  // Screen pixels per canvas unit (1 for world-space canvases).
  float scaleFactor() const;
  // A root screen-space canvas: sizes its rectangle to the screen and places it.
  void ApplyScreen();
  RectTransform* rectTransform() const;
  Canvas* rootCanvas();

  // The scale factor of a screen-space canvas of this resolution against the reference.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);
};

// Fades and locks a part of the interface: alpha multiplies the colours below it, interactable
// false makes its selectables inert, blocksRaycasts false lets the pointer through.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static float EffectiveAlpha(const Object& o);
  static bool AllowsInteraction(const Object& o);
  static bool AllowsRaycasts(const Object& o);
};

// Clips the graphics below it (drawing and pointer hits) to its rectangle; scroll viewports.
class RectMask2D final : public Component {
 public:
  // The intersection of the masks above o, in world space; false when there are none.
  static bool ClipRectFor(const Object& o, Rect& out);
};

// Where a ray meets the plane z 0 of t (its local x-y plane): the distance along the ray, false
// when it runs parallel to the plane or meets it behind its origin.
bool RayMeetsPlane(const Ray& ray, const Transform& t, float& distance);
// The point of t's plane under a screen point (pixels, bottom-left origin), in t's local space:
// under a screen-space canvas the pixel itself, under a world-space canvas where the main
// camera's ray through the pixel meets the plane. False when there is no such point.
bool ScreenPointToLocalPoint(const Transform& t, Vec2 screen, Vec3& local);

}  // namespace eng
