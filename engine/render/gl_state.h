#pragma once
// The OpenGL backend's state and the helpers its passes share (internal to engine/render):
// programs with cached uniform locations, GPU copies of meshes and textures kept in step with
// their versions, the two frame targets with their depth texture, the shadow map, and the frame's
// lighting as the shadow pass leaves it for the camera views.
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/render/components.h"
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

inline GLuint Compile(GLenum type, const char* src, const char* what) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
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
  GLint operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    return loc[n] = glGetUniformLocation(id, n);
  }
};

inline bool Link(Program& p, const char* vs, const char* fs, const char* what) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
  if (!v || !f) return false;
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
    return false;
  }
  return true;
}

inline void SetMat(GLint l, const Mat4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]); }
inline void SetVec3(GLint l, const Vec3& v) { glUniform3f(l, v.x, v.y, v.z); }
inline void SetRgb(GLint l, const Color& c, float k = 1.0f) { glUniform3f(l, c.r * k, c.g * k, c.b * k); }

struct GpuMesh {
  std::weak_ptr<Mesh> src;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct GpuTex {
  std::weak_ptr<Texture> src;
  std::uint64_t version = 0;
  GLuint id = 0;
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
  gl::Program lit, depth, sky, post, ui;
  GLuint emptyVao = 0;
  std::unordered_map<const Mesh*, gl::GpuMesh> meshes;
  std::unordered_map<const Texture*, gl::GpuTex> textures;
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTex = 0;
  // Frame targets: two colour buffers sharing one depth texture, for full-screen passes.
  gl::Target targets[2];
  GLuint depthTex = 0;
  int w = 0, h = 0;
  int current = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  std::vector<gl::Vertex> scratch;
  int frames = 0;

  void Resize(int width, int height) {
    if (width == w && height == h) return;
    w = width;
    h = height;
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linearFilter ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.version = t->version();
    return g.id;
  }

  // Drops GPU copies of meshes and textures nobody holds any more.
  void Collect() {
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
