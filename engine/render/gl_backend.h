#pragma once
// The OpenGL 3.3 side of the renderer (internal to engine/render).
#include "engine/platform/resources.h"

#include <memory>

namespace eng {

class RenderSystem;
struct GlState;

class GlBackend {
 public:
  // Null (logged) when the context is too old or a shader does not build.
  static std::unique_ptr<GlBackend> Create();
  ~GlBackend();
  // Draws the system's culled views, the full-screen passes and the 2D list into the frame
  // buffer, then copies it onto the window.
  void Frame(RenderSystem& rs);
  // The last drawn frame, top row first.
  bool ReadFrame(Image& out);

 private:
  GlBackend() = default;
  std::unique_ptr<GlState> s_;
};

}  // namespace eng
