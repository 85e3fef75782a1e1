#pragma once
// The render module: every frame it decides what each camera sees (frustum test of renderer
// bounds, the same headless), sends the render notices, and with a window draws the frame with
// OpenGL 3.3: a shadow map for the sun, the cameras in depth order (sky, opaque, then transparent
// with the world-space interface of DrawWorld), the full-screen passes, the 2D list; that frame
// is presented when the next one starts drawing. Headless (the null backend) keeps all the state and draws nothing.
#include "engine/core/module.h"
#include "engine/render/components.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Runtime;
class GlBackend;
class ParticleSystem;

struct RenderStats {
  int cameras = 0;
  int visibleRenderers = 0;  // summed over cameras
  int drawCalls = 0;
  int shadowCasters = 0;
};

class RenderSystem final : public Module {
 public:
  explicit RenderSystem(Runtime& rt);
  ~RenderSystem() override;

  int order() const override { return 1000; }
  const char* name() const override { return "RenderSystem"; }
  void Render() override;
  void SceneUnloading() override;
  bool Screenshot(const std::string& path) override;

  static RenderSystem* Get();
  // True when frames are drawn on the GPU (a window is open; known after the first frame).
  bool drawing() const { return gl_ != nullptr; }

  // Tests: every renderer counts as seen by every camera.
  static void SetEverythingVisible(bool on);
  static bool everythingVisible();

  // The last drawn frame as a texture (top row first) or a PNG, read before its swap (which
  // waits for the next frame's drawing). Headless the texture is blank and the PNG is refused
  // (false).
  TextureRef CaptureScreenshotAsTexture();
  bool CaptureScreenshot(const std::string& path) { return Screenshot(path); }

  const RenderStats& stats() const { return stats_; }

  // Registries, kept by the components themselves.
  void Add(Renderer* r);
  void Remove(Renderer* r);
  // r's activity may have changed: it is looked at again before the next cull.
  void Touch(Renderer* r);
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c);
  void Add(Light* l) { lights_.push_back(l); }
  void Remove(Light* l);
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  // The light that casts the sun's shadows: RenderSettings::sun, else the brightest enabled
  // directional light.
  Light* Sun() const;

 private:
  void Cull();
  void RefreshLive();
  static bool Earlier(const Renderer* a, const Renderer* b);  // in registration order
  Runtime& rt_;
  std::unique_ptr<GlBackend> gl_;
  bool glTried_ = false;
  bool framePending_ = false;  // a frame is drawn and not yet swapped onto the window
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> advancing_;  // those of them that simulate, in the same order
  // Those active, enabled and not being destroyed, in the same order, kept by activity changes
  // so that the cull never walks the hidden ones; dirty_ waits to be looked at.
  std::vector<Renderer*> live_, dirty_;
  std::vector<Renderer*> shown_;  // those whose visible_ is set, in no order
  std::uint64_t nextOrder_ = 0;
  std::uint64_t cullStamp_ = 1;  // told apart from Renderer::seenAt_ of earlier culls
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  // Per drawn camera, the renderers it sees, in registration order.
  std::vector<std::pair<Camera*, std::vector<Renderer*>>> views_;
  // Buffers of the per-frame cull, kept so that a frame allocates only while they grow.
  std::vector<std::vector<Renderer*>> spareViews_;
  std::vector<Camera*> cameraWalk_;
  std::vector<Renderer*> seenWalk_, changeWalk_, addWalk_;
  std::vector<Handle<Renderer>> rendererWalk_;
  std::vector<Handle<Component>> notifyWalk_;
  RenderStats stats_;
  friend class GlBackend;
};

}  // namespace eng
