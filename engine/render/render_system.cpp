#include "engine/render/render_system.h"

#include "engine/core/borrowed.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/render/draw2d.h"
#include "engine/render/draw_world.h"
#include "engine/render/gl_backend.h"
#include "engine/render/window.h"

#include <algorithm>

namespace eng {

namespace {
bool g_everythingVisible = false;

std::array<Vec4, 6> Planes(const Mat4& m) {
  const Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& x : p) x /= glm::length(Vec3(x));
  return p;
}

bool Inside(const std::array<Vec4, 6>& planes, const Bounds& b) {
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    if (glm::dot(n, b.center) + p.w + glm::dot(b.extents, glm::abs(n)) < 0) return false;
  }
  return true;
}

// Notices go to every component of the renderer's object.
template <class F>
void Notify(Object& o, std::vector<Handle<Component>>& buffer, F f) {
  Borrowed<Handle<Component>> list(buffer);
  for (auto& c : o.components()) list.list.emplace_back(c.get());
  for (auto& h : list.list)
    if (Component* c = h.get()) f(*c);
}
}  // namespace

RenderSystem::RenderSystem(Runtime& rt) : rt_(rt) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Get() { return Runtime::Exists() ? Runtime::Get().module<RenderSystem>() : nullptr; }

void RenderSystem::SetEverythingVisible(bool on) { g_everythingVisible = on; }
bool RenderSystem::everythingVisible() { return g_everythingVisible; }

void RenderSystem::Add(Renderer* r) {
  r->order_ = nextOrder_++;
  renderers_.push_back(r);
  if (r->advances()) advancing_.push_back(r);
  Touch(r);
}

void RenderSystem::Remove(Renderer* r) {
  // The ordered lists are searched by registration order: a scene's tear-down removes every
  // renderer, and a scan of each list for each one made that quadratic in its reads.
  auto dropOrdered = [r](std::vector<Renderer*>& list) {
    auto it = std::lower_bound(list.begin(), list.end(), r, Earlier);
    if (it != list.end() && *it == r) list.erase(it);
  };
  dropOrdered(renderers_);
  dropOrdered(advancing_);
  if (r->live_) dropOrdered(live_);
  if (r->dirty_) std::erase(dirty_, r);
  if (r->visible_) std::erase(shown_, r);
  r->live_ = r->dirty_ = false;
}

bool RenderSystem::Earlier(const Renderer* a, const Renderer* b) { return a->order_ < b->order_; }

void RenderSystem::Touch(Renderer* r) {
  if (r->dirty_) return;
  r->dirty_ = true;
  dirty_.push_back(r);
}

// The renderers whose activity may have changed leave or join the live list, which stays in
// registration order.
void RenderSystem::RefreshLive() {
  if (dirty_.empty()) return;
  bool left = false;
  Borrowed<Renderer*> joined(addWalk_);
  for (Renderer* r : dirty_) {
    r->dirty_ = false;
    const bool now = r->isActiveAndEnabled() && !r->object().destroying();
    if (now == r->live_) continue;
    r->live_ = now;
    if (now) joined.list.push_back(r);
    else left = true;
  }
  dirty_.clear();
  if (left) std::erase_if(live_, [](Renderer* r) { return !r->live_; });
  if (joined.list.empty()) return;
  std::sort(joined.list.begin(), joined.list.end(), Earlier);
  const auto middle = static_cast<std::ptrdiff_t>(live_.size());
  live_.insert(live_.end(), joined.list.begin(), joined.list.end());
  std::inplace_merge(live_.begin(), live_.begin() + middle, live_.end(), Earlier);
}

void RenderSystem::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::Remove(Light* l) { std::erase(lights_, l); }

Light* RenderSystem::Sun() const {
  if (Light* s = RenderSettings::Get().sun.get())
    if (s->isActiveAndEnabled()) return s;
  Light* best = nullptr;
  for (Light* l : lights_)
    if (l->lightType == LightType::Directional && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity))
      best = l;
  return best;
}

void RenderSystem::SceneUnloading() {
  RenderSettings::Reset();
  Texture::ReleaseHeld();
}

void RenderSystem::Cull() {
  // The lists of the last frame keep their room for this one.
  for (auto& v : views_) spareViews_.push_back(std::move(v.second));
  views_.clear();
  stats_ = {};
  Borrowed<Camera*> cams(cameraWalk_);
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) cams.list.push_back(c);
  std::stable_sort(cams.list.begin(), cams.list.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  RefreshLive();
  Borrowed<Renderer*> seen(seenWalk_);
  for (Camera* cam : cams.list) {
    auto planes = Planes(cam->projectionMatrix() * cam->worldToCameraMatrix());
    std::vector<Renderer*> list;
    if (!spareViews_.empty()) {
      list = std::move(spareViews_.back());
      spareViews_.pop_back();
      list.clear();
    }
    for (Renderer* r : live_) {
      const int layer = r->object().layer();
      if (layer >= 0 && layer < 32 && !(cam->cullingMask & (1u << layer))) continue;
      if (!g_everythingVisible && !Inside(planes, r->bounds())) continue;
      list.push_back(r);
      if (r->seenAt_ != cullStamp_) {
        r->seenAt_ = cullStamp_;
        seen.list.push_back(r);
      }
    }
    stats_.visibleRenderers += static_cast<int>(list.size());
    views_.emplace_back(cam, std::move(list));
  }
  stats_.cameras = static_cast<int>(cams.list.size());

  // "About to be drawn", camera by camera, then the changes of "visible by any camera".
  for (auto& [cam, list] : views_) {
    Borrowed<Handle<Renderer>> hs(rendererWalk_);
    hs.list.assign(list.begin(), list.end());
    for (auto& h : hs.list)
      if (Renderer* r = h.get()) Notify(r->object(), notifyWalk_, [](Component& c) { c.OnWillRenderObject(); });
  }
  // Only the renderers whose state changes are held (a notice may destroy the ones after it): a
  // renderer's state is set nowhere else, so the others cannot change while the notices run.
  // Those that change are seen now and were not, or the other way round; they go in
  // registration order.
  Borrowed<Renderer*> flips(changeWalk_);
  for (const auto* list : {&seen.list, &shown_})
    for (Renderer* r : *list)
      if ((r->seenAt_ == cullStamp_) != r->visible_) flips.list.push_back(r);
  std::sort(flips.list.begin(), flips.list.end(), Earlier);
  Borrowed<Handle<Renderer>> changed(rendererWalk_);
  changed.list.assign(flips.list.begin(), flips.list.end());
  for (auto& h : changed.list) {
    Renderer* r = h.get();
    if (!r) continue;
    const bool now = r->seenAt_ == cullStamp_;
    if (now == r->visible_) continue;
    r->visible_ = now;
    Notify(r->object(), notifyWalk_, [now](Component& c) { now ? c.OnBecameVisible() : c.OnBecameInvisible(); });
  }
  // Those destroyed by a notice have left the registry (Remove); their memory lasts the frame.
  shown_.clear();
  for (Renderer* r : seen.list)
    if (r->visible_ && r->system_) shown_.push_back(r);
  ++cullStamp_;
  // A notice may have destroyed what a view holds.
  for (auto& [cam, list] : views_)
    std::erase_if(list, [](Renderer* r) { return !r->alive(); });
  std::erase_if(views_, [](auto& v) { return !v.first->alive(); });
}

void RenderSystem::Render() {
  // Modules are made in no set order, so the GL side starts at the first frame.
  if (!glTried_) {
    glTried_ = true;
    Window* w = rt_.module<Window>();
    if (w && w->open()) {
      gl_ = GlBackend::Create();
      if (!gl_) {
        log::Error("the renderer cannot start; quitting");
        rt_.Quit();
      }
    }
  }
  {
    // Only the renderers that simulate (Renderer::advances) are walked; for the rest Advance
    // does nothing.
    Borrowed<Handle<Renderer>> all(rendererWalk_);
    all.list.assign(advancing_.begin(), advancing_.end());
    for (auto& h : all.list)
      if (Renderer* r = h.get())
        if (r->isActiveAndEnabled()) r->Advance(Time::deltaTime());
  }
  Cull();
  if (gl_) {
    // The last frame goes to the screen only now, just before this one is drawn: GL leaves the
    // back buffer undefined after a swap, so until then captures taken at the end of that frame,
    // during this frame's update or after the run still read the pixels it drew, without a copy.
    if (framePending_)
      if (Window* w = rt_.module<Window>()) w->Present();
    gl_->Frame(*this);
    framePending_ = true;
  }
  Draw2D::Clear();
  DrawWorld::Clear();
}

TextureRef RenderSystem::CaptureScreenshotAsTexture() {
  auto t = std::make_shared<Texture>(Screen::width(), Screen::height());
  t->name = "Screen Capture";
  if (gl_) {
    Image img;
    if (gl_->ReadFrame(img)) {
      t->width = img.width;
      t->height = img.height;
      t->pixels = std::move(img.rgba);
    }
  }
  return t;
}

bool RenderSystem::Screenshot(const std::string& path) {
  if (!gl_) return false;
  Image img;
  if (!gl_->ReadFrame(img)) return false;
  if (!WritePng(path, img.width, img.height, img.rgba)) {
    log::Error("cannot write the screenshot {}", path);
    return false;
  }
  return true;
}

TWK_MODULE(RenderSystem);

}  // namespace eng
