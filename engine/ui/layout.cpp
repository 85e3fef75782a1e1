/*
 * Computes the rectangles of nested interface elements from anchors, pivots and sizes, fits
 * screen-space canvases to the window, and answers questions that depend on an object's ancestors,
 * such as group alpha and mask rectangles. Sizes are worked out on demand by climbing the parent
 * chain, but positions are stored in the transforms. A field written directly therefore changes
 * rect() at once, while the element moves only when Apply or Refresh runs. Root canvases anchor
 * the system: a screen-space one takes its size from the window, and a world-space one keeps its
 * own transform.
 */
#include "engine/ui/layout.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "engine/render/ray.h"
#include "engine/render/window.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- RectTransform ------------------------------------------------------------------------------

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  // Descendants are placed again too, since their anchors are fractions of this rectangle.
  Apply();
}
void RectTransform::SetPivot(Vec2 p) {
  pivot = p;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchoredPosition = p;
  Apply();
}
void RectTransform::SetSizeDelta(Vec2 s) {
  sizeDelta = s;
  Apply();
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const int a = axis == 0 ? 0 : 1;
  RectTransform* p = parentRect();
  float parentSize = p ? p->rect().Size()[a] : 0.0f;
  // Inverts the size formula in rect(). With a parent of 800, anchors at 0.25 and 0.75 and a
  // wanted size of 500, the anchors supply 400 and sizeDelta becomes 100. Without a parent,
  // sizeDelta is the size itself.
  sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
  Apply();
}

RectTransform* RectTransform::parentRect() const {
  Object* p = object().parent();
  // Looks at the direct parent only. A plain object in between ends the chain, and the element's
  // size is then its sizeDelta alone.
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

Rect RectTransform::rect() const {
  Vec2 size = sizeDelta;
  if (auto* c = object().GetComponent<Canvas>(); c && c->isRootCanvas() && c->screenSpace()) {
    const float s = c->scaleFactor();
    // The size is in canvas units: 1920 pixels at scale 2 are 960 units, which the transform's
    // scale turns back into pixels.
    size = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
  } else if (RectTransform* p = parentRect()) {
    size = p->rect().Size() * (anchorMax - anchorMin) + sizeDelta;
  }
  // The pivot is the local origin, so a width of 100 with pivot 0.5 runs from -50 to 50.
  return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  // Same corner order as the draw quads; callers rely on 0 and 2 being opposite.
  return {Vec3(r.XMin(), r.YMin(), 0), Vec3(r.XMin(), r.YMax(), 0), Vec3(r.XMax(), r.YMax(), 0),
          Vec3(r.XMax(), r.YMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  const Mat4 m = transform().localToWorld();
  for (auto& v : c) v = TransformPoint(m, v);
  return c;
}

Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  // For a turned element this is the upright box around its corners, which is larger than the
  // element itself.
  Vec2 mn(c[0]), mx(c[0]);
  for (auto& v : c) {
    mn = glm::min(mn, Vec2(v));
    mx = glm::max(mx, Vec2(v));
  }
  return Rect::FromMinMax(mn, mx);
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
  // Points of a screen-space canvas sit on its plane (z 0).
  return ContainsWorldPoint(Vec3(p, transform().position().z));
}

bool RectTransform::ContainsWorldPoint(const Vec3& p) const {
  // Testing in local space takes rotation and scale into account. Local z is ignored, so the
  // caller must pass a point on the element's plane. Points on the edge count as inside.
  Vec3 local = transform().InverseTransformPoint(p);
  Rect r = rect();
  return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

bool RayMeetsPlane(const Ray& ray, const Transform& t, float& distance) {
  const Vec3 n = t.forward();
  const float facing = glm::dot(ray.direction, n);
  // A ray parallel to the plane has no single meeting point; distance is left unwritten.
  if (std::fabs(facing) < 1e-6f) return false;
  // Example: a plane 10 units away along its normal, with facing 0.5, is met at distance 20. A
  // negative result lies behind the ray's origin and returns false.
  distance = glm::dot(t.position() - ray.origin, n) / facing;
  return distance >= 0.0f;
}

bool ScreenPointToLocalPoint(const Transform& t, Vec2 screen, Vec3& local) {
  Canvas* c = t.object().GetComponentInParent<Canvas>();
  // With no canvas above it, the transform is treated as screen-space. On the failing paths below,
  // local is not written.
  if (!c || c->rootCanvas()->screenSpace()) {
    // Screen-space canvases lie in the screen's plane (z of their own position).
    local = t.InverseTransformPoint(Vec3(screen, t.position().z));
    return true;
  }
  Camera* cam = Camera::main();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screen);
  float d = 0;
  if (!RayMeetsPlane(ray, t, d)) return false;
  local = t.InverseTransformPoint(ray.GetPoint(d));
  // The point is on the plane by construction, so this removes only rounding noise.
  local.z = 0;
  return true;
}

void RectTransform::ApplySelf() {
  // Places this element alone, without its children; Refresh relies on that to update a single
  // chain.
  if (auto* c = object().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    if (c->screenSpace()) c->ApplyScreen();
    return;
  }
  RectTransform* p = parentRect();
  if (!p) return;
  Rect pr = p->rect();
  Vec2 aMin = pr.Min() + anchorMin * pr.Size();
  Vec2 aMax = pr.Min() + anchorMax * pr.Size();
  // Example: a centred parent 800 wide starts at -400. Anchors 0.25 and 0.75 land at -200 and 200,
  // so pivot 0 with an anchoredPosition of 10 gives -190.
  Vec2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
  Vec3 lp = transform().localPosition();
  transform().setLocalPosition(Vec3(pos, lp.z));
}

void RectTransform::Apply() {
  RectTransform* p = parentRect();
  if (!p) {
    ApplyWithParent(nullptr);
    return;
  }
  const Rect pr = p->rect();
  // The climb up the parents happens once here; below this point rectangles are handed down.
  ApplyWithParent(&pr);
}

void RectTransform::ApplyWithParent(const Rect* parentRect) {
  Rect own;
  if (auto* c = object().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    // Must run before rect(), because ApplyScreen resets the pivot that rect() reads.
    if (c->screenSpace()) c->ApplyScreen();
    own = rect();
  } else if (parentRect) {
    const Rect& pr = *parentRect;
    Vec2 aMin = pr.Min() + anchorMin * pr.Size();
    Vec2 aMax = pr.Min() + anchorMax * pr.Size();
    Vec2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition(Vec3(pos, lp.z));
    // Repeats the formulas of rect() and ApplySelf to avoid climbing the chain for each element,
    // so a change to one must be made in the others.
    const Vec2 size = pr.Size() * (anchorMax - anchorMin) + sizeDelta;
    own = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  } else {
    own = rect();
  }
  Object& o = object();
  // Children without a RectTransform are skipped along with everything beneath them.
  for (int i = 0; i < o.childCount(); ++i)
    if (auto* r = o.child(i)->GetComponent<RectTransform>()) r->ApplyWithParent(&own);
}

void RectTransform::Refresh() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // Runs from the top down, because placing a child reads its parent's rectangle and a screen
  // canvas may only now get its pivot.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplySelf();
}

// ---- Canvas -------------------------------------------------------------------------------------

void Canvas::Awake() {
  if (!object().GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
  Object* p = object().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Does not stop at the first canvas found, so the outermost one wins.
  for (Object* p = object().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  // Ratios of zero or less have no usable logarithm, so such sizes give a neutral scale.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  // Blending logarithms treats doubling and halving evenly. With a width ratio of 2 and a height
  // ratio of 1, match 0 gives 2, match 1 gives 1 and 0.5 gives about 1.41.
  return std::exp2(lw + (lh - lw) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    return root->scaleFactor();
  }
  if (!screenSpace()) return 1.0f;
  // Falling back to 1 also keeps rect() from dividing by zero.
  if (scaleMode == ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  return ScaleFor(Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                  referenceResolution, matchWidthOrHeight);
}

RectTransform* Canvas::rectTransform() const { return object().GetComponent<RectTransform>(); }

void Canvas::ApplyScreen() {
  const float s = scaleFactor();
  Transform& t = transform();
  // The canvas's world space is the screen's pixels: its pivot sits at the centre of the screen.
  if (Object* p = object().parent()) (void)p;
  t.setRotation(kQuatIdentity);
  t.setPosition(Vec3(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f));
  Vec3 parentScale = object().parent() ? object().parent()->transform().lossyScale() : Vec3(1.0f);
  // Divides out the parent's scale so the world scale is s: with s 2 under a parent scaled by 4,
  // the local scale is 0.5.
  t.setLocalScale(Vec3(s / parentScale.x, s / parentScale.y, 1.0f / parentScale.z));
  if (auto* r = rectTransform()) {
    // The centred pivot has to match the position set above. At 1920 pixels and scale 2 the
    // rectangle runs from -480 to 480, which lands on 0 to 1920.
    r->pivot = Vec2(0.5f);
    r->anchorMin = r->anchorMax = Vec2(0.5f);
  }
}

// ---- CanvasGroup / RectMask2D -------------------------------------------------------------------

namespace {
// Calls f on each live group of o, in component order, until it returns false; without the list
// GetComponents would build at every level of every graphic drawn.
template <class F>
bool EachGroup(const Object& o, F&& f) {
  for (auto& c : o.components())
    if (c->alive())
      if (auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->enabled() && !f(*g)) return false;
  return true;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Object& o) {
  float a = 1.0f;
  for (const Object* p = &o; p; p = p->parent()) {
    bool stop = false;
    EachGroup(*p, [&](CanvasGroup& g) {
      // Multiplied before the stop check, so a group that ignores its parents still contributes
      // its own alpha.
      a *= g.alpha;
      stop = g.ignoreParentGroups;
      return !stop;
    });
    if (stop) return a;
  }
  return a;
}

namespace {
// Whether every enabled group above o, up to the first that ignores its parents, has `flag` set.
bool GroupsAllow(const Object& o, bool CanvasGroup::*flag) {
  for (const Object* p = &o; p; p = p->parent()) {
    bool allowed = true, stop = false;
    EachGroup(*p, [&](CanvasGroup& g) {
      // A refusing group decides at once, even if it also ignores its parents. With no groups at
      // all the answer is yes.
      if (!(g.*flag)) allowed = false;
      else stop = g.ignoreParentGroups;
      return allowed && !stop;
    });
    if (!allowed) return false;
    if (stop) return true;
  }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Object& o) { return GroupsAllow(o, &CanvasGroup::interactable); }

bool CanvasGroup::AllowsRaycasts(const Object& o) { return GroupsAllow(o, &CanvasGroup::blocksRaycasts); }

bool RectMask2D::ClipRectFor(const Object& o, Rect& out) {
  bool any = false;
  // Infinite limits let the first mask set the rectangle and later ones only shrink it.
  Vec2 mn(-kInfinity), mx(kInfinity);
  for (const Object* p = &o; p; p = p->parent()) {
    auto* m = p->GetComponent<RectMask2D>();
    if (!m || !m->enabled()) continue;
    auto* rt = p->GetComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->worldRect();
    mn = glm::max(mn, r.Min());
    mx = glm::min(mx, r.Max());
    any = true;
  }
  if (!any) return false;
  // Masks that do not overlap would give a negative size. For 0 to 100 and 150 to 200, mx rises
  // from 100 to 150, leaving an empty rectangle that still clips.
  mx = glm::max(mx, mn);
  out = Rect::FromMinMax(mn, mx);
  return true;
}

TWK_COMPONENT(RectTransform) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
  t.single();
}

TWK_COMPONENT(Canvas) {
  t.field("renderMode", &Canvas::renderMode);
  t.field("scaleMode", &Canvas::scaleMode);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("constantScaleFactor", &Canvas::constantScaleFactor);
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.single();
}

TWK_COMPONENT(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Has no fields of its own: the masked area is the RectTransform on the same object.
TWK_COMPONENT(RectMask2D) {}

}  // namespace eng
