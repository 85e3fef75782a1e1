// The full-screen passes, lowest order first, each reading the frame target (colour and depth)
// and writing the other one, so the next pass sees its result.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <vector>

namespace eng {

// Passes without a material are dropped here, so FullScreenPasses can dereference passMaterial
// unchecked. Frame also uses the result to choose between drawing off screen and straight into the
// window.
std::vector<FullScreenPass*> GlBackend::ActivePasses() {
  std::vector<FullScreenPass*> passes;
  for (FullScreenPass* fp : Runtime::Get().FindObjectsOfType<FullScreenPass>())
    if (fp->passMaterial) passes.push_back(fp);
  // Stable, so passes of equal order keep the order in which FindObjectsOfType returned them.
  std::stable_sort(passes.begin(), passes.end(), [](auto* a, auto* b) { return a->order < b->order; });
  return passes;
}

void GlBackend::FullScreenPasses(const std::vector<FullScreenPass*>& passes, const DepthRange& depth, RenderStats& stats) {
  GlState& s = *s_;
  if (passes.empty()) return;
  gl::Program* post = s.Post();
  // Without the program s.current stays as it was, and Present still copies the unprocessed
  // picture onto the window.
  if (!post) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // The triangle of kFullVs winds counter-clockwise while Frame makes clockwise the front, so
  // culling would drop it.
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, s.w, s.h);
  for (FullScreenPass* fp : passes) {
    const Material& m = *fp->passMaterial;
    // With current 0 this reads target 0 and writes target 1, then the next pass goes back;
    // sampling the texture being drawn into is undefined.
    const int src = s.current, dst = 1 - s.current;
    glBindFramebuffer(GL_FRAMEBUFFER, s.targets[dst].fbo);
    glUseProgram(post->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.targets[src].color);
    glUniform1i((*post)["uScene"], 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.depthTex);
    glUniform1i((*post)["uDepth"], 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform2f((*post)["uTexel"], 1.0f / s.w, 1.0f / s.h);
    // Alpha is the tint's strength, so a material without "_Color" leaves the colours alone.
    const Color tint = m.HasProperty("_Color") ? m.color() : Color(1, 1, 1, 0);
    glUniform4f((*post)["uTint"], tint.r, tint.g, tint.b, tint.a);
    glUniform1f((*post)["uBlur"], m.GetFloat("_BlurSize"));
    glUniform1f((*post)["uDistortion"], m.GetFloat("_Distortion"));
    glUniform1f((*post)["uTime"], static_cast<float>(Time::time()));
    gl::SetRgb((*post)["uFogColor"], m.GetColor("_FogColor"));
    glUniform1f((*post)["uFogDensity"], m.GetFloat("_FogDensity"));
    glUniform2f((*post)["uNearFar"], depth.nearPlane, depth.farPlane);
    // The depth buffer is read, not written: detach nothing, just keep depth writes off.
    glDepthMask(GL_FALSE);
    // The corners come from gl_VertexID, but a core profile still needs a vertex array bound to
    // draw.
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    s.current = dst;
  }
}

}  // namespace eng
