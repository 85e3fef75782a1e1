#pragma once
// The OpenGL 3.3 side of the renderer (internal to engine/render). A frame runs its passes in
// order: the sun's shadow map, each camera's view, the full-screen passes ping-ponging between
// the two frame targets, the 2D list on top. With full-screen passes the views are drawn into
// the first target and the result copied onto the window at the end; without, everything is
// drawn straight into the window. Each pass lives in its own file (gl_*_pass.cpp); the shaders
// are in gl_shaders.cpp.
#include "engine/platform/resources.h"
#include "engine/render/material.h"

#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Camera;
class FullScreenPass;
class Mesh;
class Renderer;
class RenderSystem;
struct FrameLighting;
struct GlState;
struct RenderStats;

class GlBackend {
 public:
  // Null (logged) when the context is too old or a shader does not build.
  static std::unique_ptr<GlBackend> Create();
  ~GlBackend();
  // Draws the system's culled views, the full-screen passes and the 2D list.
  void Frame(RenderSystem& rs);
  // The last drawn frame, top row first.
  bool ReadFrame(Image& out);
  // The geometry a non-mesh renderer builds for this camera into `geo`, and the material it is
  // drawn with; null when it builds nothing.
  static MaterialRef BuildForView(const Renderer& r, const Camera& cam, Mesh& geo);

 private:
  GlBackend() = default;

  // The near and far planes of the last camera drawn, which the full-screen passes read depth by.
  struct DepthRange {
    float nearPlane = 0.3f, farPlane = 1000.0f;
  };

  // gl_shadow_pass.cpp: the sun and point lights, and the sun's shadow map when it casts one.
  FrameLighting GatherLights(RenderSystem& rs) const;
  void ShadowPass(RenderSystem& rs, FrameLighting& light);
  // gl_view_pass.cpp: every camera's culled list into the first frame target.
  DepthRange CameraViews(RenderSystem& rs, const FrameLighting& light);
  void ClearView(const Camera& cam, const FrameLighting& light, RenderStats& stats);
  void DrawView(const Camera& cam, const std::vector<Renderer*>& list, const FrameLighting& light,
                RenderStats& stats);
  // gl_screen_pass.cpp: the scene's enabled full-screen passes by order, and running them.
  static std::vector<FullScreenPass*> ActivePasses();
  void FullScreenPasses(const std::vector<FullScreenPass*>& passes, const DepthRange& depth, RenderStats& stats);
  // gl_2d_pass.cpp: the 2D list, in submission order.
  void Draw2DList(RenderStats& stats);
  // Onto the window (the copy of the last frame target, when the frame was drawn off screen).
  void Present();

  std::unique_ptr<GlState> s_;
};

}  // namespace eng
