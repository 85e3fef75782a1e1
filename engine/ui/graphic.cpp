/*
 * Turns interface graphics into coloured, textured quads, batches them for drawing, and finds
 * which graphics lie under a screen point. Drawing and picking share one order: root canvases are
 * sorted, then each one's hierarchy is walked parent before child, and picking walks the result
 * backwards. BuildList asks each graphic for quads in its own space, moves them to world space,
 * applies masks and merges neighbours into batches, which SubmitToRenderer then sends to the 2D or
 * 3D side. Layout has to be current before geometry is built. Raycast does not refresh it, so it
 * tests the positions last applied.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/components.h"
#include "engine/render/draw2d.h"
#include "engine/render/draw_world.h"
#include "engine/render/ray.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace eng {

RectTransform* Graphic::rectTransform() const { return object().GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
  Color c = color * tint;
  // Only alpha takes the group factor, so a fading CanvasGroup leaves the hue alone.
  c.a *= CanvasGroup::EffectiveAlpha(object());
  return c;
}

namespace {
// The corner order is a contract: ClipToMask reads 0 to 3 as the bottom edge and 0 to 1 as the
// left edge, and the submit loop copies vertices in groups of four.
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
  // A direction nearly parallel to a side never reaches it, so that distance becomes infinite
  // instead of dividing by almost zero. The smaller distance is the side met first: for a 4 by 2
  // rectangle at angle 0, tx is 2, ty is infinite, and the result is the centre plus (2, 0).
  float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : kInfinity;
  float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : kInfinity;
  return c + d * std::min(tx, ty);
}
}  // namespace

void Graphic::BuildGeometry(std::vector<UIVertex>& out) const {
  auto* rt = rectTransform();
  // Without a RectTransform no vertices are added, and BuildList skips a graphic whose geometry is
  // empty.
  if (!rt) return;
  Rect r = rt->rect();
  Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), drawColor());
}

MaterialRef UIImage::material() {
  // own_ remembers which material already belongs to this image. Assigning another one straight to
  // sharedMaterial breaks the match, so the next call clones again.
  if (sharedMaterial && own_.lock() != sharedMaterial) {
    sharedMaterial = sharedMaterial->Clone();
    own_ = sharedMaterial;
  }
  return sharedMaterial;
}

void UIImage::setMaterial(MaterialRef m) {
  sharedMaterial = std::move(m);
  // Reads sharedMaterial because m has just been moved from. Marking it as own means material()
  // will not copy it, so one material given to two images this way stays shared between them.
  own_ = sharedMaterial;
}

TextureRef UIImage::materialTexture() const {
  if (!sharedMaterial) return nullptr;
  // The order of the tests is the priority: a background texture beats the sprite, and the main
  // texture counts only when there is no sprite.
  if (TextureRef bg = sharedMaterial->GetTexture("_BackgroundTex")) return bg;
  return sprite.empty() ? sharedMaterial->mainTexture() : nullptr;
}

UIDrawBatch::TextureKind UIImage::textureKind() const {
  // Uses the same lookup as texture(), so the Texture kind is reported only when there is a
  // texture to hand out.
  if (materialTexture()) return UIDrawBatch::Texture;
  return sprite.empty() ? UIDrawBatch::None : UIDrawBatch::Sprite;
}

TextureRef UIImage::texture() const { return materialTexture(); }

float UIImage::blurSize() const {
  // An image drawn from its sprite gets no blur, even if its material sets one. Negative values
  // count as 0.
  return sharedMaterial && materialTexture() ? std::max(0.0f, sharedMaterial->GetFloat("_BlurSize")) : 0.0f;
}

void UIImage::BuildGeometry(std::vector<UIVertex>& out) const {
  auto* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color c = sharedMaterial ? drawColor() * sharedMaterial->color() : drawColor();
  // type is a plain int, so every value other than Filled draws the full rectangle.
  if (type != Filled) {
    Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
    return;
  }
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return;
  // Maps a local point to its place in the picture, so a partial fill crops the picture instead of
  // squeezing it.
  auto uvOf = [&](Vec2 p) { return Vec2((p.x - r.XMin()) / r.width, (p.y - r.YMin()) / r.height); };
  if (fillMethod == Horizontal || fillMethod == Vertical) {
    const int axis = fillMethod == Horizontal ? 0 : 1;
    Vec2 mn = r.Min(), mx = r.Max();
    // Example: 200 wide with f 0.25 keeps 50. From origin 1 that is the right-hand 50, with u
    // running from 0.75 to 1.
    const float len = (mx[axis] - mn[axis]) * f;
    if (fillOrigin == 1) mn[axis] = mx[axis] - len;
    else mx[axis] = mn[axis] + len;
    Quad(out, mn, mx, uvOf(mn), uvOf(mx), c);
    return;
  }
  // An unlisted fill method shows the whole image for any amount above zero.
  if (fillMethod != Radial360) {
    Quad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
    return;
  }
  // Radial: a fan from the centre, swept from the origin's direction by f of a turn.
  static const float kStart[] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  // Clamping keeps an out-of-range origin from reading past the table.
  const float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = f * 2 * kPi;
  // Break points: the start, every corner passed, the end.
  std::vector<float> angles{0.0f};
  const Vec2 ctr = r.Center();
  // The outline bends at the corners, so each corner inside the sweep needs its own break point; a
  // triangle spanning one would cut it off.
  for (Vec2 corner : {r.Min(), Vec2(r.XMax(), r.YMin()), r.Max(), Vec2(r.XMin(), r.YMax())}) {
    float ca = std::atan2(corner.y - ctr.y, corner.x - ctr.x);
    float rel = (ca - a0) * dir;
    // fmod keeps the sign of its input, so negative results are shifted up by a turn to give the
    // distance travelled from the start, in the direction of the fill.
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    // Strict bounds leave out a corner lying exactly on the start or end, which the list already
    // holds. Example: a square filled 0.25 clockwise from the top has its top-right corner at pi/4
    // within a sweep of pi/2, which gives two triangles.
    if (rel > 0 && rel < sweep) angles.push_back(rel);
  }
  angles.push_back(sweep);
  // Corners were added in a fixed order, not in sweep order, and the loop below joins neighbouring
  // entries.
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
  // Nested canvases are left out because Collect reaches their graphics from the root. Their own
  // sortingOrder therefore plays no part here.
  for (Canvas* c : Runtime::Get().FindObjectsOfType<Canvas>())
    if (c->isRootCanvas()) out.push_back(c);
  // World-space canvases sort first. The stable sort keeps ties in the order found, which matters
  // because batches refer to canvases by their index in this list.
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
  // An inactive object drops its whole subtree, whereas a disabled graphic drops only itself and
  // its children are still visited.
  if (!o.activeInHierarchy()) return;
  for (auto* g : o.GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (int i = 0; i < o.childCount(); ++i) Collect(*o.child(i), out);
}
}  // namespace

namespace {
// The enabled masks above o (o included), nearest first.
std::vector<const RectTransform*> MasksOf(const Object& o) {
  std::vector<const RectTransform*> out;
  for (const Object* p = &o; p; p = p->parent()) {
    auto* m = p->GetComponent<RectMask2D>();
    // A disabled mask is passed over, but masks further up still apply.
    if (!m || !m->enabled()) continue;
    if (auto* rt = p->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

// Cuts a quad (four world-space vertices) to a mask's rectangle in the mask's own plane. A quad
// axis-aligned there is cut, its uv and colours following; any other shape (a radial fill's
// triangle, a turned widget) is kept whole while its centre is inside. False: nothing is left.
bool ClipToMask(UIVertex* q, const RectTransform& mask) {
  // In the mask's own space its rectangle is upright however the canvas is turned, so plain x and
  // y limits are enough.
  const Mat4 toMask = mask.transform().worldToLocal();
  Vec2 l[4];
  for (int k = 0; k < 4; ++k) l[k] = Vec2(TransformPoint(toMask, q[k].position));
  const Rect r = mask.rect();
  auto inside = [&](Vec2 p) { return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax(); };
  // The tolerance grows with the mask: 500 units wide allows 0.05, and anything up to 1 unit
  // allows 0.0001.
  const float eps = 1e-4f * std::max(1.0f, std::max(r.width, r.height));
  // The last two tests demand real width and height, which span() divides by. A radial triangle
  // fails here, because its last two corners coincide.
  const bool aligned = std::fabs(l[0].x - l[1].x) < eps && std::fabs(l[2].x - l[3].x) < eps &&
                       std::fabs(l[0].y - l[3].y) < eps && std::fabs(l[1].y - l[2].y) < eps &&
                       std::fabs(l[3].x - l[0].x) > eps && std::fabs(l[1].y - l[0].y) > eps;
  if (!aligned) return inside((l[0] + l[2]) * 0.5f);
  // The kept span as fractions of the quad along its bottom (s) and left (t) edges.
  auto span = [](float a, float b, float lo, float hi, float& f0, float& f1) {
    // Example: a quad from 0 to 10 under a mask from 4 to 20 gives 0.4 and 2, so 0.4 to 1 is kept.
    // A mirrored quad has b below a, which swaps u and v, hence the min and max. A mask from 12 to
    // 20 gives f0 1.2 and f1 1, so nothing is left.
    float u = (lo - a) / (b - a), v = (hi - a) / (b - a);
    f0 = std::max(0.0f, std::min(u, v));
    f1 = std::min(1.0f, std::max(u, v));
    return f0 < f1;
  };
  float s0, s1, t0, t1;
  if (!span(l[0].x, l[3].x, r.XMin(), r.XMax(), s0, s1) || !span(l[0].y, l[1].y, r.YMin(), r.YMax(), t0, t1))
    return false;
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return true;
  // The corners are copied because q is overwritten below while at() still reads the originals.
  const UIVertex v[4] = {q[0], q[1], q[2], q[3]};
  auto at = [&](float a, float b) {
    // Blends one vertex member along the bottom and top edges, then between them. Positions are
    // blended in world space, so the cut quad needs no transform back.
    auto mix2 = [&](auto UIVertex::*f) {
      auto bottom = v[0].*f + (v[3].*f - v[0].*f) * a;
      auto top = v[1].*f + (v[2].*f - v[1].*f) * a;
      return bottom + (top - bottom) * b;
    };
    UIVertex o;
    o.position = mix2(&UIVertex::position);
    o.uv = mix2(&UIVertex::uv);
    o.color = mix2(&UIVertex::color);
    return o;
  };
  q[0] = at(s0, t0);
  q[1] = at(s0, t1);
  q[2] = at(s1, t1);
  q[3] = at(s1, t0);
  return true;
}

bool InsideMasks(const Object& o, const Vec3& world) {
  for (const RectTransform* m : MasksOf(o))
    if (!m->ContainsWorldPoint(world)) return false;
  return true;
}

bool TakesHits(Graphic& g) {
  // The rectTransform() test also guards Raycast, which dereferences that pointer once this
  // returns true.
  return g.raycastTarget && g.rectTransform() && CanvasGroup::AllowsRaycasts(g.object());
}
}  // namespace

std::vector<Graphic*> UI::Raycast(Vec2 p) {
  std::vector<Graphic*> hits;
  auto canvases = SortedCanvases();
  // Walking both lists backwards turns drawing order into topmost first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->screenSpace() || !c->isActiveAndEnabled()) continue;
    std::vector<Graphic*> gs;
    Collect(c->object(), gs);
    for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
      Graphic* gr = *g;
      if (!TakesHits(*gr) || !gr->rectTransform()->ContainsWorldPoint(p)) continue;
      Rect clip;
      if (RectMask2D::ClipRectFor(gr->object(), clip) &&
          !(p.x >= clip.XMin() && p.x <= clip.XMax() && p.y >= clip.YMin() && p.y <= clip.YMax()))
        continue;
      hits.push_back(gr);
    }
  }
  // World-space canvases lie in the scene, under everything screen-space.
  Camera* cam = Camera::main();
  if (!cam) return hits;
  const Ray ray = cam->ScreenPointToRay(p);
  struct CanvasHit {
    float distance;
    std::vector<Graphic*> graphics;
  };
  std::vector<CanvasHit> world;
  for (Canvas* c : canvases) {
    if (c->screenSpace() || !c->isActiveAndEnabled()) continue;
    float d = 0;
    // The short-circuit matters: d is meaningful only when the ray meets the plane. Hits outside
    // the camera's near and far distances are dropped.
    if (!RayMeetsPlane(ray, c->transform(), d) || d < cam->nearClipPlane || d > cam->farClipPlane) continue;
    // One point on the canvas's plane serves all of its graphics.
    const Vec3 at = ray.GetPoint(d);
    CanvasHit h{d, {}};
    std::vector<Graphic*> gs;
    Collect(c->object(), gs);
    for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
      Graphic* gr = *g;
      if (!TakesHits(*gr)) continue;
      // Seen from behind, a graphic is mirrored: it takes no hits.
      if (glm::dot(gr->transform().forward(), ray.direction) <= 0) continue;
      if (!gr->rectTransform()->ContainsWorldPoint(at) || !InsideMasks(gr->object(), at)) continue;
      h.graphics.push_back(gr);
    }
    // Hits stay grouped by canvas, so sorting by distance cannot mix graphics of different
    // canvases.
    if (!h.graphics.empty()) world.push_back(std::move(h));
  }
  std::stable_sort(world.begin(), world.end(), [](const CanvasHit& a, const CanvasHit& b) { return a.distance < b.distance; });
  for (auto& h : world) hits.insert(hits.end(), h.graphics.begin(), h.graphics.end());
  return hits;
}

namespace {
// Declared ahead because BuildDrawList calls it before its definition; both unnamed namespaces are
// the same one.
UIDrawList BuildList(bool refresh);
}

UIDrawList UI::BuildDrawList() { return BuildList(true); }

namespace {
UIDrawList BuildList(bool refresh) {
  // Must come before any geometry, which depends on the applied rectangles and transforms.
  if (refresh) UI::RefreshLayout();
  UIDrawList list;
  std::vector<UIVertex> local;
  const auto canvases = UI::SortedCanvases();
  for (std::size_t ci = 0; ci < canvases.size(); ++ci) {
    Canvas* c = canvases[ci];
    // Skipped canvases still use up an index, so key.canvas stays valid for the full sorted list.
    if (!c->isActiveAndEnabled()) continue;
    const bool world = !c->screenSpace();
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
      // Texture and blur are filled in only for this kind, so they cannot split batches of other
      // kinds.
      if (key.kind == UIDrawBatch::Texture) {
        key.texture = g->texture();
        key.blur = g->blurSize();
      }
      key.worldSpace = world;
      key.canvas = static_cast<int>(ci);
      // Without a mask, clip keeps its default value, so unmasked graphics compare equal and can
      // share a batch.
      if (!world) key.clipped = RectMask2D::ClipRectFor(g->object(), key.clip);
      const Mat4 m = g->transform().localToWorld();
      // Has to happen before the mask cut, since ClipToMask expects world-space vertices.
      for (UIVertex& v : local) v.position = TransformPoint(m, v.position);
      if (world) {
        // Scissors are screen rectangles: world-space quads are cut in their masks' planes.
        const auto masks = MasksOf(g->object());
        // Surviving quads are packed towards the front. If the second of three is dropped, the
        // third moves from index 8 to 4 and the list shrinks to 8 vertices.
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 3 < local.size(); i += 4) {
          bool keep = true;
          for (const RectTransform* mask : masks)
            if (!(keep = ClipToMask(&local[i], *mask))) break;
          if (!keep) continue;
          std::copy_n(local.begin() + static_cast<std::ptrdiff_t>(i), 4, local.begin() + static_cast<std::ptrdiff_t>(kept));
          kept += 4;
        }
        local.resize(kept);
        if (local.empty()) continue;
      }
      // Joins the previous batch when nothing differs, keeping the drawing order.
      UIDrawBatch* b = list.batches.empty() ? nullptr : &list.batches.back();
      // Only the last batch is considered, since joining an earlier one would change what overlaps
      // what. Sprites A, B, A therefore give three batches.
      if (!b || b->kind != key.kind || b->sprite != key.sprite || b->fontAtlas != key.fontAtlas ||
          b->texture != key.texture || b->blur != key.blur ||
          b->worldSpace != key.worldSpace || b->canvas != key.canvas || b->clipped != key.clipped ||
          !(b->clip == key.clip)) {
        list.batches.push_back(std::move(key));
        // push_back may move the batches in memory, so the pointer is taken again.
        b = &list.batches.back();
      }
      b->quads.insert(b->quads.end(), local.begin(), local.end());
    }
  }
  return list;
}
}  // namespace

void UI::SubmitToRenderer(bool layoutFresh) {
  UIDrawList list = BuildList(!layoutFresh);
  // Sorted a second time to resolve the batch indices, so the set and order of canvases must not
  // change after BuildList.
  const auto canvases = SortedCanvases();
  int worldCanvas = -1;
  for (const UIDrawBatch& b : list.batches) {
    TextureRef tex;
    if (b.kind == UIDrawBatch::Sprite) tex = Texture::Load(b.sprite);
    else if (b.kind == UIDrawBatch::Font) tex = FontAtlasTexture(b.fontAtlas);
    else if (b.kind == UIDrawBatch::Texture) tex = b.texture;
    if (b.worldSpace) {
      // Batches of one canvas are adjacent, so a change of index marks a new canvas and
      // BeginCanvas runs once for each. The starting -1 matches no index.
      if (b.canvas != worldCanvas) {
        worldCanvas = b.canvas;
        Canvas* c = canvases[static_cast<std::size_t>(b.canvas)];
        Vec3 centre = c->transform().position();
        if (auto* rt = c->rectTransform()) {
          auto wc = rt->GetWorldCorners();
          // Corners 0 and 2 are opposite, so their midpoint is the true centre even when the
          // pivot, and with it the position, lies elsewhere.
          centre = (wc[0] + wc[2]) * 0.5f;
        }
        DrawWorld::BeginCanvas(centre, c->object().layer());
      }
      for (std::size_t i = 0; i + 3 < b.quads.size(); i += 4) {
        WorldQuad q;
        for (std::size_t k = 0; k < 4; ++k) {
          q.corners[k] = b.quads[i + k].position;
          q.uv[k] = b.quads[i + k].uv;
          q.colors[k] = b.quads[i + k].color;
        }
        q.texture = tex;
        DrawWorld::Quad(std::move(q));
      }
      continue;
    }
    // The clip is pushed and popped within each batch, so it cannot leak into the next one.
    if (b.clipped) Draw2D::PushClip(b.clip);
    for (std::size_t i = 0; i + 3 < b.quads.size(); i += 4) {
      std::array<Vec2, 4> corners, uv;
      for (std::size_t k = 0; k < 4; ++k) {
        corners[k] = Vec2(b.quads[i + k].position);
        uv[k] = b.quads[i + k].uv;
      }
      // One colour per quad; glyphs and images are tinted as a whole.
      Draw2D::Quad(corners, uv, b.quads[i].color, tex, b.blur);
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
  // own_ is not registered, so a material set through this field counts as shared until material()
  // clones it.
  t.field("material", &UIImage::sharedMaterial);
}

}  // namespace eng
