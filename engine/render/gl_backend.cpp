#include "engine/render/gl_backend.h"

#include "engine/core/log.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace eng {

std::unique_ptr<GlBackend> GlBackend::Create() {
  if (epoxy_gl_version() < 33) {
    log::Error("OpenGL 3.3 is needed; this context offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  std::unique_ptr<GlBackend> b(new GlBackend());
  b->s_ = std::make_unique<GlState>();
  GlState& s = *b->s_;
  // The fullest lit variant proves the lit source builds; the others are built when first drawn.
  gl::LitVariant full;
  full.texture = full.cutoff = full.lit = full.points = true;
  full.shadow = 2;
  full.fog = 3;
  if (!s.Lit(full) || !s.Sky(false) || !s.Ui(3) || !gl::Link(s.depth, glsl::kDepthVs, glsl::kDepthFs, "depth") ||
      !s.Post())
    return nullptr;
  // Those built only to prove their sources go again: most scenes never draw them (no soft
  // shadows, blurred pictures or full-screen passes by default), and each linked program holds
  // the driver's compiled code. They are built again when first drawn.
  glDeleteProgram(s.litPrograms[full.Key()].id);
  s.litPrograms.erase(full.Key());
  for (gl::Program* p : {&s.uiPrograms[3], &s.post}) {
    glDeleteProgram(p->id);
    *p = {};
  }
  log::Info("renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  glGenVertexArrays(1, &s.emptyVao);
  glGenVertexArrays(1, &s.dynVao);
  glGenBuffers(1, &s.dynVbo);
  glGenBuffers(1, &s.dynIbo);
  glGenBuffers(1, &s.shadowInstVbo);
  glGenBuffers(1, &s.viewInstVbo);
  gl::SetupVao(s.dynVao, s.dynVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
  // Geometry built in world space reads the model matrix from the attributes' constant values
  // (their arrays stay off on its vertex array): the identity.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4f(4 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f, c == 3 ? 1.0f : 0.0f);
  glGenVertexArrays(1, &s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.whiteTex);
  glBindTexture(GL_TEXTURE_2D, s.whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return b;
}

GlBackend::~GlBackend() {
  // The context goes with the window; the driver frees what is left with it.
}

void GlBackend::Frame(RenderSystem& rs) {
  GlState& s = *s_;
  s.Resize(Screen::width(), Screen::height());
  ++s.targetIdle;
  if (++s.frames % 120 == 0) s.Collect();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_SCISSOR_TEST);

  // Full-screen passes read the picture as a texture, so only then is it drawn off screen and
  // copied onto the window at the end; otherwise it goes straight into the window.
  std::vector<FullScreenPass*> passes = ActivePasses();
  if (!passes.empty()) {
    s.EnsureTargets();
    s.current = 0;
  } else {
    s.current = -1;
  }
  FrameLighting light = GatherLights(rs);
  ShadowPass(rs, light);
  const DepthRange depth = CameraViews(rs, light);
  FullScreenPasses(passes, depth, rs.stats_);
  Draw2DList(rs.stats_);
  Present();
}

void GlBackend::Present() {
  GlState& s = *s_;
  if (s.current >= 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets[s.current].fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.w, s.h, 0, 0, s.w, s.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  // The swap waits for the next frame; the driver starts on this one meanwhile.
  glFlush();
}

bool GlBackend::ReadFrame(Image& out) {
  GlState& s = *s_;
  if (!s.w || !s.h) return false;
  // Off screen the last target holds the frame; straight to the window it is the window's back
  // buffer, still as drawn: the render module swaps it only when the next frame starts.
  if (s.current >= 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets[s.current].fbo);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(s.w) * s.h * 4);
  glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.width = s.w;
  out.height = s.h;
  out.rgba.resize(px.size());
  const std::size_t row = static_cast<std::size_t>(s.w) * 4;
  for (int y = 0; y < s.h; ++y) std::copy_n(px.data() + row * (s.h - 1 - y), row, out.rgba.data() + row * y);
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the picture is opaque
  return true;
}

}  // namespace eng
