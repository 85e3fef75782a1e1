#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/draw2d.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace eng {

RectTransform* Graphic::rectTransform() const { return object().GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::EffectiveAlpha(object());
  return c;
}

namespace {
void Quad(std::vector<UIVertex>& out, Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, const Color& c) {
  UIVertex bl{Vec3(mn.x, mn.y, 0), Vec2(uvMin.x, uvMin.y), c};
  UIVertex tl{Vec3(mn.x, mx.y, 0), Vec2(uvMin.x, uvMax.y), c};
  UIVertex tr{Vec3(mx.x, mx.y, 0), Vec2(uvMax.x, uvMax.y), c};
  UIVertex br{Vec3(mx.x, mn.y, 0), Vec2(uvMax.x, uvMin.y), c};
  out.insert(out.end(), {bl, tl, tr, br});
}

// Where the ray from the rectangle's centre at angle a (radians, 0 along +x, counter-clockwise)
// leaves the rectangle.
Vec2 RayToEdge(const Rect& r, float a) {
  Vec2 c = r.Center();
  Vec2 d(std::cos(a), std::sin(a));
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : kInfinity;
  float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : kInfinity;
  return c + d * std::min(tx, ty);
}
}  // namespace

void Graphic::BuildGeometry(std::vector<UIVertex>& out) const {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), drawColor());
}

void UIImage::BuildGeometry(std::vector<UIVertex>& out) const {
  auto* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color c = drawColor();
  if (type != Filled) {
    Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
    return;
  }
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return;
  auto uvOf = [&](Vec2 p) { return Vec2((p.x - r.XMin()) / r.width, (p.y - r.YMin()) / r.height); };
  if (fillMethod == Horizontal || fillMethod == Vertical) {
    const int axis = fillMethod == Horizontal ? 0 : 1;
    Vec2 mn = r.Min(), mx = r.Max();
    const float len = (mx[axis] - mn[axis]) * f;
    if (fillOrigin == 1) mn[axis] = mx[axis] - len;
    else mx[axis] = mn[axis] + len;
    Quad(out, mn, mx, uvOf(mn), uvOf(mx), c);
    return;
  }
  if (fillMethod != Radial360) {
    Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
    return;
  }
  // Radial: a fan from the centre, swept from the origin's direction by f of a turn.
  static const float kStart[] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  const float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = f * 2 * kPi;
  // Break points: the start, every corner passed, the end.
  std::vector<float> angles{0.0f};
  const Vec2 ctr = r.Center();
  for (Vec2 corner : {r.Min(), Vec2(r.XMax(), r.YMin()), r.Max(), Vec2(r.XMin(), r.YMax())}) {
    float ca = std::atan2(corner.y - ctr.y, corner.x - ctr.x);
    float rel = (ca - a0) * dir;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    if (rel > 0 && rel < sweep) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  UIVertex centre{Vec3(ctr, 0), uvOf(ctr), c};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 p = RayToEdge(r, a0 + dir * angles[i]);
    Vec2 q = RayToEdge(r, a0 + dir * angles[i + 1]);
    // A triangle as a quad whose last two corners meet.
    UIVertex vp{Vec3(p, 0), uvOf(p), c}, vq{Vec3(q, 0), uvOf(q), c};
    out.insert(out.end(), {centre, vp, vq, vq});
  }
}

// ---- UI ---------------------------------------------------------------------------------------

std::vector<Canvas*> UI::SortedCanvases() {
  std::vector<Canvas*> out;
  if (!Runtime::Exists()) return out;
  for (Canvas* c : Runtime::Get().FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->screenSpace() != b->screenSpace()) return !a->screenSpace();
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void UI::RefreshLayout() {
  for (Canvas* c : SortedCanvases())
    if (auto* rt = c->rectTransform()) rt->Apply();
}

namespace {
// Graphics of a canvas in drawing order (pre-order, active and enabled only).
void Collect(Object& o, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* g : o.GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (int i = 0; i < o.childCount(); ++i) Collect(*o.child(i), out);
}
}  // namespace

std::vector<Graphic*> UI::Raycast(Vec2 p) {
  std::vector<Graphic*> hits;
  auto canvases = SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->screenSpace() || !c->isActiveAndEnabled()) continue;
    std::vector<Graphic*> gs;
    Collect(c->object(), gs);
    for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
      Graphic* gr = *g;
      if (!gr->raycastTarget) continue;
      auto* rt = gr->rectTransform();
      if (!rt || !rt->ContainsWorldPoint(p)) continue;
      if (!CanvasGroup::AllowsRaycasts(gr->object())) continue;
      Rect clip;
      if (RectMask2D::ClipRectFor(gr->object(), clip) &&
          !(p.x >= clip.XMin() && p.x <= clip.XMax() && p.y >= clip.YMin() && p.y <= clip.YMax()))
        continue;
      hits.push_back(gr);
    }
  }
  return hits;
}

UIDrawList UI::BuildDrawList() {
  RefreshLayout();
  UIDrawList list;
  std::vector<UIVertex> local;
  for (Canvas* c : SortedCanvases()) {
    if (!c->isActiveAndEnabled()) continue;
    std::vector<Graphic*> gs;
    Collect(c->object(), gs);
    for (Graphic* g : gs) {
      local.clear();
      g->BuildGeometry(local);
      if (local.empty()) continue;
      UIDrawBatch key;
      key.kind = g->textureKind();
      key.sprite = g->spritePath();
      key.fontAtlas = g->fontAtlas();
      key.worldSpace = !c->screenSpace();
      key.clipped = RectMask2D::ClipRectFor(g->object(), key.clip);
      // Joins the previous batch when nothing differs, keeping the drawing order.
      UIDrawBatch* b = list.batches.empty() ? nullptr : &list.batches.back();
      if (!b || b->kind != key.kind || b->sprite != key.sprite || b->fontAtlas != key.fontAtlas ||
          b->worldSpace != key.worldSpace || b->clipped != key.clipped || !(b->clip == key.clip)) {
        list.batches.push_back(std::move(key));
        b = &list.batches.back();
      }
      const Mat4 m = g->transform().localToWorld();
      for (UIVertex v : local) {
        v.position = TransformPoint(m, v.position);
        b->quads.push_back(v);
      }
    }
  }
  return list;
}

void UI::SubmitToRenderer() {
  UIDrawList list = BuildDrawList();
  for (const UIDrawBatch& b : list.batches) {
    if (b.worldSpace) continue;
    TextureRef tex;
    if (b.kind == UIDrawBatch::Sprite) tex = Texture::Load(b.sprite);
    else if (b.kind == UIDrawBatch::Font) tex = FontAtlasTexture(b.fontAtlas);
    if (b.clipped) Draw2D::PushClip(b.clip);
    for (std::size_t i = 0; i + 3 < b.quads.size(); i += 4) {
      std::array<Vec2, 4> corners, uv;
      for (std::size_t k = 0; k < 4; ++k) {
        corners[k] = Vec2(b.quads[i + k].position);
        uv[k] = b.quads[i + k].uv;
      }
      // One colour per quad; glyphs and images are tinted as a whole.
      Draw2D::Quad(corners, uv, b.quads[i].color, tex);
    }
    if (b.clipped) Draw2D::PopClip();
  }
}

TWK_COMPONENT(Graphic) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

TWK_COMPONENT_NAMED(UIImage, "Image") {
  t.field("color", &UIImage::color);
  t.field("raycastTarget", &UIImage::raycastTarget);
  t.field("sprite", &UIImage::sprite);
  t.field("imageType", &UIImage::type);  // "type" names the component in scene files
  t.field("fillMethod", &UIImage::fillMethod);
  t.field("fillOrigin", &UIImage::fillOrigin);
  t.field("fillAmount", &UIImage::fillAmount);
  t.field("fillClockwise", &UIImage::fillClockwise);
}

}  // namespace eng
