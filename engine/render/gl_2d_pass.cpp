// The 2D list over the finished frame, in submission order: runs of quads that share a texture,
// blur and clip rectangle go in one call.
#include "engine/render/draw2d.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// The quads [i, end of the run) as two triangles each: position, uv, colour.
std::size_t AppendRun(const std::vector<Quad2D>& quads, std::size_t i, std::vector<float>& buf) {
  const Quad2D& q0 = quads[i];
  std::size_t j = i;
  buf.clear();
  // Only neighbours are joined: gathering matching quads from further on would change which lies
  // on top. The clip is compared only for clipped quads, as it has no meaning otherwise.
  while (j < quads.size() && quads[j].texture == q0.texture && quads[j].blur == q0.blur &&
         quads[j].clipped == q0.clipped && (!q0.clipped || quads[j].clip == q0.clip)) {
    const Quad2D& q = quads[j];
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
      const Vec2 pp = q.corners[static_cast<std::size_t>(k)], uv = q.uv[static_cast<std::size_t>(k)];
      buf.insert(buf.end(), {pp.x, pp.y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a});
    }
    ++j;
  }
  return j;
}

void ApplyClip(const Quad2D& q0) {
  if (q0.clipped) {
    glEnable(GL_SCISSOR_TEST);
    const Rect& c = q0.clip;
    // Rounded outwards: 10.4 to 20.2 gives x = 10 and width ceil(10.2) = 11, so partly covered
    // pixels stay in. GL rejects a negative size, hence the max.
    glScissor(static_cast<GLint>(std::floor(c.XMin())), static_cast<GLint>(std::floor(c.YMin())),
              std::max(0, static_cast<GLint>(std::ceil(c.XMax() - std::floor(c.XMin())))),
              std::max(0, static_cast<GLint>(std::ceil(c.YMax() - std::floor(c.YMin())))));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace

void GlBackend::Draw2DList(RenderStats& stats) {
  GlState& s = *s_;
  glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
  const auto& quads = Draw2D::Quads();
  if (quads.empty()) return;
  glEnable(GL_BLEND);
  // Colour blends by source alpha while alpha adds up as coverage: 0.5 over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  std::vector<float> buf;
  gl::Program* bound = nullptr;
  std::size_t i = 0;
  while (i < quads.size()) {
    const Quad2D& q0 = quads[i];
    const std::size_t j = AppendRun(quads, i, buf);
    ApplyClip(q0);
    // Advanced before the continue below; otherwise a mode without a program would repeat the same
    // run forever.
    i = j;
    // R8 is tested before blur, so an R8 texture with a blur draws as mode 2 and the blur goes
    // unused.
    const int mode = !q0.texture ? 0 : q0.texture->format == TextureFormat::R8 ? 2 : q0.blur > 0 ? 3 : 1;
    gl::Program* p = s.Ui(mode);
    if (!p) continue;
    if (p != bound) {
      glUseProgram(p->id);
      // view holds the frame count of the last upload, so a program gets these uniforms once a
      // frame, not once a run.
      if (p->view != s.frames) {
        p->view = s.frames;
        glUniform2f((*p)["uScreen"], static_cast<float>(s.w), static_cast<float>(s.h));
        glUniform1i((*p)["uTex"], 0);
      }
      bound = p;
    }
    glBindTexture(GL_TEXTURE_2D, s.Tex(q0.texture));
    if (mode == 3) glUniform1f((*p)["uBlur"], q0.blur);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
    // Eight floats a vertex: one quad is 6 vertices, 48 floats.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(buf.size() / 8));
    ++stats.drawCalls;
  }
  // A scissor left on would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace eng
