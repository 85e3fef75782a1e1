#pragma once
// The OpenGL backend's state and the helpers its passes share (internal to engine/render):
// programs with cached uniform locations, GPU copies of meshes and textures kept in step with
// their versions, the two frame targets with their depth texture, the shadow map, and the frame's
// lighting as the shadow pass leaves it for the camera views.
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/render/components.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

namespace gl {

// `head` goes ahead of `body`: the version line and a variant's defines for sources without
// their own (see gl_shaders.h).
inline GLuint Compile(GLenum type, const std::string& head, const char* body, const char* what) {
  GLuint s = glCreateShader(type);
  const char* src[2] = {head.c_str(), body};
  glShaderSource(s, 2, src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log::Error("shader {} does not compile: {}", what, buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Uniform names are string literals: their locations are kept by the literal's address, so a
// look-up costs no string built, hashed or compared (the same name spelt in two places is simply
// looked up once for each).
struct Program {
  GLuint id = 0;
  std::unordered_map<const char*, GLint> loc;
  int view = -1;  // the camera view whose uniforms it holds (lit programs)
  GLint operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    return loc[n] = glGetUniformLocation(id, n);
  }
};

inline bool Link(Program& p, const char* vs, const char* fs, const char* what, const std::string& vsHead = "",
                 const std::string& fsHead = "") {
  GLuint v = Compile(GL_VERTEX_SHADER, vsHead, vs, what), f = Compile(GL_FRAGMENT_SHADER, fsHead, fs, what);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
    log::Error("shader {} does not link: {}", what, buf);
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  return true;
}

// The parts of the lit program one draw runs; every distinct set is its own program.
struct LitVariant {
  bool texture = false, texAlpha = false, cutoff = false, lit = false, points = false;
  int shadow = 0;  // 0 none, 1 hard, 2 soft
  int fog = 0;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
  unsigned Key() const {
    return unsigned(texture) | unsigned(texAlpha) << 1 | unsigned(cutoff) << 2 | unsigned(lit) << 3 |
           unsigned(points) << 4 | unsigned(shadow) << 5 | unsigned(fog) << 7;
  }
  std::string Defines() const {
    return "#version 330 core\n#define HAS_TEX " + std::to_string(int(texture)) + "\n#define TEX_ALPHA " +
           std::to_string(int(texAlpha)) + "\n#define CUTOFF " + std::to_string(int(cutoff)) + "\n#define LIT " +
           std::to_string(int(lit)) + "\n#define POINTS " + std::to_string(int(points)) + "\n#define SHADOW " +
           std::to_string(shadow) + "\n#define FOG " + std::to_string(fog) + "\n";
  }
};

// Per-instance model matrices at vertex attributes 4-7 (one column each), read from `buffer`
// starting at instance `first`, on the bound vertex array.
inline void PointInstances(GLuint buffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(first * sizeof(Mat4) + c * sizeof(Vec4)));
    glVertexAttribDivisor(4 + c, 1);
  }
}

inline void SetMat(GLint l, const Mat4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]); }
inline void SetVec3(GLint l, const Vec3& v) { glUniform3f(l, v.x, v.y, v.z); }
inline void SetRgb(GLint l, const Color& c, float k = 1.0f) { glUniform3f(l, c.r * k, c.g * k, c.b * k); }

// Below this alpha the lit program discards a pixel (a material's "_Cutoff" sets its own).
inline constexpr float kDefaultCutoffAlpha = 0.001f;

struct GpuMesh {
  std::weak_ptr<Mesh> src;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  float minAlpha = 1.0f;  // the lowest vertex colour alpha
};

struct GpuTex {
  std::weak_ptr<Texture> src;
  std::uint64_t version = 0;
  GLuint id = 0;
  float minAlpha = 1.0f;  // the lowest texel alpha (coverage)
};

struct Vertex {
  Vec3 p;
  Vec3 n;
  Vec2 uv;
  Vec4 c;
};

inline void FillVertices(const Mesh& m, std::vector<Vertex>& out) {
  out.resize(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    out[i].p = m.vertices[i];
    out[i].n = m.normals.size() == m.vertices.size() ? m.normals[i] : Vec3(0, 1, 0);
    out[i].uv = m.uv.size() == m.vertices.size() ? m.uv[i] : Vec2(0.0f);
    out[i].c = m.colors.size() == m.vertices.size() ? m.colors[i].ToVec4() : Vec4(1.0f);
  }
}

inline void SetupVao(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, c)));
}

struct Target {
  GLuint fbo = 0, color = 0;
};

}  // namespace gl

struct GlState {
  gl::Program depth, post;  // post: the full-screen pass, built on first use (Post)
  // Built on first use, by variant: the lit program by LitVariant::Key(), the sky with and
  // without a panorama, the 2D list by mode (colour, picture, coverage, blurred picture).
  std::unordered_map<unsigned, gl::Program> litPrograms;
  gl::Program skyPrograms[2], uiPrograms[4];
  GLuint emptyVao = 0;
  std::unordered_map<const Mesh*, gl::GpuMesh> meshes;
  std::unordered_map<const Texture*, gl::GpuTex> textures;
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTex = 0;
  // Model matrices of the instanced draws: one buffer for the shadow pass, one for the views.
  GLuint shadowInstVbo = 0, viewInstVbo = 0;
  // Frame targets: two colour buffers sharing one depth texture, made only while full-screen
  // passes run (without them the frame is drawn straight into the window).
  gl::Target targets[2];
  GLuint depthTex = 0;
  int targetW = 0, targetH = 0;
  int targetIdle = 0;  // frames since the targets were last drawn into
  int w = 0, h = 0;
  int current = -1;    // the frame target drawn into; -1: the window
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  std::vector<gl::Vertex> scratch;
  std::vector<Mat4> instances;
  int frames = 0;
  int viewSerial = 0;

  GLuint DrawTarget() const { return current < 0 ? 0 : targets[current].fbo; }

  // The lit program of a variant, built the first time it is asked for; null when it does not
  // build (logged once).
  gl::Program* Lit(const gl::LitVariant& v) {
    auto [it, fresh] = litPrograms.try_emplace(v.Key());
    if (fresh) gl::Link(it->second, glsl::kLitVs, glsl::kLitFs, "lit", v.Defines(), v.Defines());
    return it->second.id ? &it->second : nullptr;
  }
  gl::Program* Sky(bool texture) {
    return BuiltOnce(skyPrograms[texture ? 1 : 0], [texture](gl::Program& p) {
      gl::Link(p, glsl::kSkyVs, glsl::kSkyFs, "sky", "", std::string("#version 330 core\n#define HAS_TEX ") + (texture ? "1\n" : "0\n"));
    });
  }
  gl::Program* Post() {
    return BuiltOnce(post, [](gl::Program& p) { gl::Link(p, glsl::kFullVs, glsl::kPostFs, "full-screen"); });
  }
  // mode: 0 colour, 1 picture, 2 coverage, 3 blurred picture.
  gl::Program* Ui(int mode) {
    return BuiltOnce(uiPrograms[mode], [mode](gl::Program& p) {
      const std::string head = "#version 330 core\n#define MODE " + std::to_string(mode == 3 ? 1 : mode) +
                               "\n#define BLUR " + (mode == 3 ? "1\n" : "0\n");
      gl::Link(p, glsl::k2dVs, glsl::k2dFs, "2d", "", head);
    });
  }
  // p, linked by `link` the first time it is asked for (a program reset to {} is linked again);
  // null when it does not build, without trying again.
  template <class F>
  static gl::Program* BuiltOnce(gl::Program& p, F link) {
    if (!p.id && p.view == -1) {
      p.view = 0;  // tried
      link(p);
    }
    return p.id ? &p : nullptr;
  }

  void Resize(int width, int height) {
    w = width;
    h = height;
  }

  // The two frame targets at the window's size, made (or remade) when missing.
  void EnsureTargets() {
    targetIdle = 0;
    if (targets[0].fbo && targetW == w && targetH == h) return;
    targetW = w;
    targetH = h;
    if (!depthTex) glGenTextures(1, &depthTex);
    glBindTexture(GL_TEXTURE_2D, depthTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (auto& t : targets) {
      if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
      }
      glBindTexture(GL_TEXTURE_2D, t.color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("the frame buffer is incomplete");
    }
  }

  // The frame targets' memory goes back once no full-screen pass has run for a while.
  void FreeTargets() {
    for (auto& t : targets) {
      if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
      if (t.color) glDeleteTextures(1, &t.color);
      t = {};
    }
    if (depthTex) glDeleteTextures(1, &depthTex);
    depthTex = 0;
    targetW = targetH = 0;
  }

  void ShadowTarget(int size) {
    if (size == shadowSize) return;
    shadowSize = size;
    if (!shadowFbo) {
      glGenFramebuffers(1, &shadowFbo);
      glGenTextures(1, &shadowTex);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }

  gl::GpuMesh* Upload(const MeshRef& m) {
    auto& g = meshes[m.get()];
    auto src = g.src.lock();
    if (src != m) {
      g.src = m;
      g.version = 0;
    }
    if (g.version == m->version() && g.vao) return &g;
    if (!m->Valid()) return nullptr;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      gl::SetupVao(g.vao, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    gl::FillVertices(*m, scratch);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(gl::Vertex)), scratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * 4), m->triangles.data(), GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(m->triangles.size());
    g.minAlpha = 1.0f;
    for (const Color& c : m->colors) g.minAlpha = std::min(g.minAlpha, c.a);
    g.version = m->version();
    return &g;
  }

  GLuint Tex(const TextureRef& t) {
    if (!t || t->width <= 0 || t->height <= 0) return whiteTex;
    const std::size_t need = static_cast<std::size_t>(t->width) * t->height * (t->format == TextureFormat::R8 ? 1 : 4);
    if (t->pixels.size() < need) return whiteTex;
    auto& g = textures[t.get()];
    if (g.src.lock() != t) {
      g.src = t;
      g.version = 0;
    }
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pixels are stored top row first; flip so that v = 0 is the bottom.
    std::vector<std::uint8_t> flipped(need);
    const std::size_t row = need / t->height;
    for (int y = 0; y < t->height; ++y)
      std::copy_n(t->pixels.data() + row * (t->height - 1 - y), row, flipped.data() + row * y);
    if (t->format == TextureFormat::R8)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const std::size_t stride = t->format == TextureFormat::R8 ? 1 : 4;
    std::uint8_t lowest = 255;
    for (std::size_t i = stride - 1; i < need && lowest; i += stride) lowest = std::min(lowest, t->pixels[i]);
    g.minAlpha = lowest / 255.0f;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linearFilter ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.version = t->version();
    return g.id;
  }

  // The lowest alpha a texture's texels hold (1 without one); uploads it first.
  float TexMinAlpha(const TextureRef& t) {
    if (!t) return 1.0f;
    Tex(t);
    auto it = textures.find(t.get());
    return it == textures.end() ? 1.0f : it->second.minAlpha;
  }

  // Drops GPU copies of meshes and textures nobody holds any more, and idle frame targets.
  void Collect() {
    if (targets[0].fbo && targetIdle > 120) FreeTargets();
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.src.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.src.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// The sun, up to four point lights and the sun's shadow map of one frame.
struct FrameLighting {
  Light* sun = nullptr;
  Vec3 sunDir{0.0f};
  Color sunColor = Color::Black();
  std::vector<Light*> points;
  int shadowMode = 0;  // 0 none, 1 hard, 2 soft
  Mat4 shadowMat{1.0f};
  float texel = 0, normalBias = 0, shadowDist = 1;
};

}  // namespace eng
