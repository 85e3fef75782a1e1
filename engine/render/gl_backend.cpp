#include "engine/render/gl_backend.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/draw2d.h"
#include "engine/render/draw_world.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace eng {

namespace {

// ---- shaders --------------------------------------------------------------------------------

const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uMainST;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vUV = aUV * uMainST.xy + uMainST.zw;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(#version 330 core
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uTexAlpha;
uniform int uLit;
uniform float uCutoff;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uAmbientMode;
uniform vec3 uAmbFlat;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform mat4 uShadowMat;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform float uShadowDistance;
uniform int uReceiveShadows;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 frag;

float Shadow(vec3 n) {
  if (uShadowMode == 0 || uReceiveShadows == 0) return 1.0;
  float d = length(uCamPos - vWorld);
  if (d > uShadowDistance) return 1.0;
  vec4 sc = uShadowMat * vec4(vWorld + n * uNormalBias, 1.0);
  vec3 p = sc.xyz / sc.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  float s = 0.0;
  if (uShadowMode == 1) {
    s = texture(uShadowMap, p);
  } else {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z));
    s /= 9.0;
  }
  float fade = clamp((uShadowDistance - d) / (uShadowDistance * 0.1), 0.0, 1.0);
  return mix(1.0, mix(1.0, s, uShadowStrength), fade);
}

void main() {
  vec4 base = uColor * vColor;
  if (uHasTex == 1) {
    vec4 t = texture(uTex, vUV);
    if (uTexAlpha == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    base *= t;
  }
  if (base.a < uCutoff) discard;
  vec3 toCam = uCamPos - vWorld;
  vec3 col = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, toCam) < 0.0) n = -n;
    vec3 amb = uAmbFlat;
    if (uAmbientMode == 1)
      amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 light = amb + uSunColor * ndl * Shadow(n);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 l = uPointPos[i].xyz - vWorld;
      float dist = length(l);
      float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, l / max(dist, 1e-4)), 0.0) * att * att;
    }
    col = base.rgb * light;
  }
  col += uEmission;
  if (uFogMode != 0) {
    float d = length(toCam);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    col = mix(uFogColor, col, f);
  }
  frag = vec4(col, base.a);
}
)";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kFullVs = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExposure;
uniform float uRotation;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 frag;
void main() {
  vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 col;
  if (uHasTex == 1) {
    float r = radians(uRotation);
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5 - uRotation / 360.0;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
    col = texture(uTex, vec2(u, v)).rgb;
  } else {
    float y = dir.y;
    col = y >= 0.0 ? mix(uHorizon, uSky, pow(y, 0.6)) : mix(uHorizon, uGround, smoothstep(0.0, 0.5, -y) * 0.7);
    float s = max(dot(dir, -uSunDir), 0.0);
    col += uSunColor * (pow(s, 400.0) * 1.5 + pow(s, 12.0) * 0.12);
  }
  frag = vec4(col * uExposure, 1.0);
}
)";

const char* kPostFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform vec4 uTint;
uniform float uBlur;
uniform float uDistortion;
uniform float uTime;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec2 uNearFar;
out vec4 frag;
void main() {
  vec2 uv = vUV;
  if (uDistortion > 0.0)
    uv += vec2(sin(uv.y * 40.0 + uTime * 2.0), cos(uv.x * 30.0 + uTime * 1.7)) * uDistortion * uTexel;
  vec3 c;
  if (uBlur > 0.0) {
    c = vec3(0.0);
    float w = 0.0;
    for (int y = -3; y <= 3; ++y)
      for (int x = -3; x <= 3; ++x) {
        float k = exp(-float(x * x + y * y) / 8.0);
        c += texture(uScene, uv + vec2(x, y) * uTexel * uBlur / 3.0).rgb * k;
        w += k;
      }
    c /= w;
  } else {
    c = texture(uScene, uv).rgb;
  }
  if (uFogDensity > 0.0) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    float d = 2.0 * n * f / (f + n - z * (f - n));
    c = mix(uFogColor, c, exp(-uFogDensity * d));
  }
  c = mix(c, c * uTint.rgb, uTint.a);
  frag = vec4(c, 1.0);
}
)";

const char* k2dVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* k2dFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform float uBlur;
out vec4 frag;
void main() {
  vec4 c = vColor;
  if (uMode == 1 && uBlur > 0.0) {
    // A 5 x 5 Gaussian whose taps span the radius (in texels of the picture).
    vec2 step = uBlur * 0.5 / vec2(textureSize(uTex, 0));
    vec4 sum = vec4(0.0);
    float w = 0.0;
    for (int y = -2; y <= 2; ++y)
      for (int x = -2; x <= 2; ++x) {
        float k = exp(-float(x * x + y * y) / 4.0);
        sum += texture(uTex, vUV + vec2(x, y) * step) * k;
        w += k;
      }
    c *= sum / w;
  } else if (uMode == 1) c *= texture(uTex, vUV);
  else if (uMode == 2) c.a *= texture(uTex, vUV).r;
  frag = c;
}
)";

GLuint Compile(GLenum type, const char* src, const char* what) {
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

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> loc;
  GLint operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    return loc[n] = glGetUniformLocation(id, n);
  }
};

bool Link(Program& p, const char* vs, const char* fs, const char* what) {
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

void SetMat(GLint l, const Mat4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]); }
void SetVec3(GLint l, const Vec3& v) { glUniform3f(l, v.x, v.y, v.z); }
void SetRgb(GLint l, const Color& c, float k = 1.0f) { glUniform3f(l, c.r * k, c.g * k, c.b * k); }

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

void FillVertices(const Mesh& m, std::vector<Vertex>& out) {
  out.resize(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    out[i].p = m.vertices[i];
    out[i].n = m.normals.size() == m.vertices.size() ? m.normals[i] : Vec3(0, 1, 0);
    out[i].uv = m.uv.size() == m.vertices.size() ? m.uv[i] : Vec2(0.0f);
    out[i].c = m.colors.size() == m.vertices.size() ? m.colors[i].ToVec4() : Vec4(1.0f);
  }
}

void SetupVao(GLuint vao, GLuint vbo) {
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

}  // namespace

struct GlState {
  Program lit, depth, sky, post, ui;
  GLuint emptyVao = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTex> textures;
  GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTex = 0;
  // Frame targets: two colour buffers sharing one depth texture, for full-screen passes.
  Target targets[2];
  GLuint depthTex = 0;
  int w = 0, h = 0;
  int current = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  std::vector<Vertex> scratch;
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

  GpuMesh* Upload(const MeshRef& m) {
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
      SetupVao(g.vao, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    FillVertices(*m, scratch);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(Vertex)), scratch.data(), GL_STATIC_DRAW);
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

std::unique_ptr<GlBackend> GlBackend::Create() {
  if (epoxy_gl_version() < 33) {
    log::Error("OpenGL 3.3 is needed; this context offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  std::unique_ptr<GlBackend> b(new GlBackend());
  b->s_ = std::make_unique<GlState>();
  GlState& s = *b->s_;
  if (!Link(s.lit, kLitVs, kLitFs, "lit") || !Link(s.depth, kDepthVs, kDepthFs, "depth") ||
      !Link(s.sky, kFullVs, kSkyFs, "sky") || !Link(s.post, kFullVs, kPostFs, "full-screen") ||
      !Link(s.ui, k2dVs, k2dFs, "2d"))
    return nullptr;
  log::Info("renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  glGenVertexArrays(1, &s.emptyVao);
  glGenVertexArrays(1, &s.dynVao);
  glGenBuffers(1, &s.dynVbo);
  glGenBuffers(1, &s.dynIbo);
  SetupVao(s.dynVao, s.dynVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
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

namespace {

struct DrawItem {
  Renderer* r;
  GpuMesh* mesh;  // null for dynamic geometry
  Mat4 model;
  MaterialRef mat;
  float dist;
  int worldCanvas = -1;  // index into DrawWorld::Canvases(), for world-space interface items
};

// World-space canvases sort as transparent items (queue 3000).
const MaterialRef& WorldUIMaterial() {
  static const MaterialRef m = [] {
    auto mat = std::make_shared<Material>("Unlit");
    mat->blend = BlendMode::Transparent;
    mat->renderQueue = 3000;
    return mat;
  }();
  return m;
}

void ApplyBlend(BlendMode b) {
  if (b == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (b == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// One world-space canvas with the lit program bound: unlit, unfogged, both faces, blended over
// the scene and depth-tested without writing depth; runs of one texture go in one call.
void DrawWorldCanvas(GlState& s, Program& p, const WorldCanvasDraw& wc, RenderStats& stats) {
  ApplyBlend(BlendMode::Transparent);
  glDisable(GL_CULL_FACE);
  glUniform1i(p["uLit"], 0);
  glUniform1i(p["uFogMode"], 0);
  glUniform4f(p["uColor"], 1, 1, 1, 1);
  glUniform3f(p["uEmission"], 0, 0, 0);
  glUniform1f(p["uCutoff"], 0.0f);
  glUniform4f(p["uMainST"], 1, 1, 0, 0);
  glUniform1i(p["uReceiveShadows"], 0);
  SetMat(p["uModel"], Mat4(1.0f));
  glBindVertexArray(s.dynVao);
  std::vector<std::uint32_t> idx;
  std::size_t i = 0;
  while (i < wc.quads.size()) {
    const TextureRef& tex = wc.quads[i].texture;
    s.scratch.clear();
    idx.clear();
    std::size_t j = i;
    for (; j < wc.quads.size() && wc.quads[j].texture == tex; ++j) {
      const WorldQuad& q = wc.quads[j];
      const auto base = static_cast<std::uint32_t>(s.scratch.size());
      for (std::size_t k = 0; k < 4; ++k)
        s.scratch.push_back({q.corners[k], Vec3(0, 0, -1), q.uv[k], q.colors[k].ToVec4()});
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glBindTexture(GL_TEXTURE_2D, s.Tex(tex));
    glUniform1i(p["uHasTex"], tex ? 1 : 0);
    glUniform1i(p["uTexAlpha"], tex && tex->format == TextureFormat::R8 ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(Vertex)), s.scratch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    i = j;
  }
  glEnable(GL_CULL_FACE);
}

}  // namespace

void GlBackend::Frame(RenderSystem& rs) {
  GlState& s = *s_;
  RenderStats& stats = rs.stats_;
  const RenderSettings& set = RenderSettings::Get();
  s.Resize(Screen::width(), Screen::height());
  if (++s.frames % 120 == 0) s.Collect();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_SCISSOR_TEST);

  // Sun and point lights.
  Light* sun = rs.Sun();
  Vec3 sunDir = sun ? sun->transform().forward() : SafeNormalize(Vec3(0.3f, -1.0f, 0.5f));
  Color sunColor = sun ? sun->color * sun->intensity : Color::Black();
  std::vector<Light*> points;
  for (Light* l : rs.lights())
    if (l->lightType == LightType::Point && l->isActiveAndEnabled() && points.size() < 4) points.push_back(l);

  // Shadow map from the main camera's view (else the first camera).
  Camera* shadowCam = Camera::main();
  if (!shadowCam && !rs.views_.empty()) shadowCam = rs.views_.front().first;
  int shadowMode = 0;
  if (sun && shadowCam && sun->shadows != LightShadows::None && QualitySettings::shadows != ShadowQuality::Disable) {
    shadowMode = (sun->shadows == LightShadows::Soft && QualitySettings::shadows == ShadowQuality::All) ? 2 : 1;
  }
  Mat4 shadowMat(1.0f);
  float texel = 0, normalBias = 0;
  const float shadowDist = std::max(1.0f, QualitySettings::shadowDistance);
  if (shadowMode) {
    const int size = QualitySettings::ShadowMapSize();
    s.ShadowTarget(size);
    const float d = std::min(shadowDist, shadowCam->farClipPlane);
    const float th = std::tan(glm::radians(shadowCam->fieldOfView) * 0.5f);
    const float r = std::sqrt(std::pow(d * th * shadowCam->aspect(), 2.0f) + std::pow(d * th, 2.0f) + d * d * 0.25f);
    Vec3 centre = shadowCam->transform().position() + shadowCam->transform().forward() * (d * 0.5f);
    const Quat lr = LookRotation(sunDir, std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    const Mat4 lightView = glm::inverse(TRS(Vec3(0.0f), lr, Vec3(1.0f)));
    // Texel snapping keeps shadow edges still while the camera moves.
    Vec3 lc = TransformPoint(lightView, centre);
    const float step = 2.0f * r / static_cast<float>(size);
    lc.x = std::floor(lc.x / step) * step;
    lc.y = std::floor(lc.y / step) * step;
    const float back = 150.0f;
    const Mat4 proj = glm::orthoLH_NO(lc.x - r, lc.x + r, lc.y - r, lc.y + r, lc.z - r - back, lc.z + r);
    shadowMat = proj * lightView;
    texel = 1.0f / static_cast<float>(size);
    normalBias = step * 1.5f;

    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(s.depth.id);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    const auto planes = [&] {
      const Mat4 t = glm::transpose(shadowMat);
      std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
      for (auto& x : p) x /= glm::length(Vec3(x));
      return p;
    }();
    for (Renderer* r0 : rs.renderers()) {
      auto* mr = dynamic_cast<MeshRenderer*>(r0);
      if (!mr || !mr->castShadows || !mr->isActiveAndEnabled()) continue;
      MeshRef m = mr->drawnMesh();
      if (!m) continue;
      const MaterialRef mat = mr->sharedMaterial();
      if (mat && mat->blend != BlendMode::Opaque) continue;
      const Bounds b = mr->bounds();
      bool in = true;
      for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), b.center) + p.w + glm::dot(b.extents, glm::abs(Vec3(p))) < 0) { in = false; break; }
      if (!in) continue;
      GpuMesh* g = s.Upload(m);
      if (!g) continue;
      SetMat(s.depth["uMVP"], shadowMat * mr->transform().localToWorld());
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
      ++stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
  }

  s.current = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, s.targets[0].fbo);
  glViewport(0, 0, s.w, s.h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Mat4 lastProjView(1.0f);
  float lastNear = 0.3f, lastFar = 1000.0f;
  for (auto& [cam, list] : rs.views_) {
    const int vx = static_cast<int>(cam->rect.x * s.w), vy = static_cast<int>(cam->rect.y * s.h);
    const int vw = std::max(1, static_cast<int>(cam->rect.width * s.w)), vh = std::max(1, static_cast<int>(cam->rect.height * s.h));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    const Mat4 view = cam->worldToCameraMatrix(), proj = cam->projectionMatrix(), vp = proj * view;
    lastProjView = vp;
    lastNear = cam->nearClipPlane;
    lastFar = cam->farClipPlane;
    const Vec3 camPos = cam->transform().position();
    const Quat camRot = cam->transform().rotation();
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
      case CameraClearFlags::SolidColor:
        glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Skybox: {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.sky.id);
        const Material* sm = set.skybox.get();
        SetMat(s.sky["uInvViewProj"], glm::inverse(vp));
        auto skyCol = [&](const char* n, Color def) { return sm && sm->HasProperty(n) ? sm->GetColor(n) : def; };
        SetRgb(s.sky["uSky"], skyCol("_SkyColor", {0.32f, 0.56f, 0.88f, 1}));
        // Without a sky material the horizon takes the fog colour, so distant ground fades into it.
        SetRgb(s.sky["uHorizon"], skyCol("_HorizonColor", set.fog ? set.fogColor : Color{0.78f, 0.87f, 0.95f, 1}));
        SetRgb(s.sky["uGround"], skyCol("_GroundColor", {0.42f, 0.42f, 0.42f, 1}));
        glUniform1f(s.sky["uExposure"], sm && sm->HasProperty("_Exposure") ? sm->GetFloat("_Exposure") : 1.0f);
        glUniform1f(s.sky["uRotation"], sm ? sm->GetFloat("_Rotation") : 0.0f);
        TextureRef st = sm ? sm->mainTexture() : nullptr;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.Tex(st));
        glUniform1i(s.sky["uTex"], 0);
        glUniform1i(s.sky["uHasTex"], st ? 1 : 0);
        SetVec3(s.sky["uSunDir"], sunDir);
        SetRgb(s.sky["uSunColor"], sunColor);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        break;
      }
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }

    // Draw items: opaque first (front to back), then transparent back to front.
    std::vector<DrawItem> items;
    std::vector<std::pair<Renderer*, Mesh>> dynamic;
    dynamic.reserve(8);
    for (Renderer* r : list) {
      const float dist = glm::length(r->bounds().center - camPos);
      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        MeshRef m = mr->drawnMesh();
        if (!m) continue;
        GpuMesh* g = s.Upload(m);
        if (!g) continue;
        const Mat4 model = mr->transform().localToWorld();
        if (mr->sharedMaterials.empty()) items.push_back({r, g, model, Material::Default(), dist});
        for (auto& mat : mr->sharedMaterials) items.push_back({r, g, model, mat ? mat : Material::Default(), dist});
      } else {
        Mesh geo;
        if (!r->BuildGeometry(camPos, camRot, geo) || geo.triangles.empty()) continue;
        dynamic.emplace_back(r, std::move(geo));
        items.push_back({r, nullptr, Mat4(1.0f), r->sharedMaterial() ? r->sharedMaterial() : r->defaultMaterial(), dist});
      }
    }
    const auto& worldCanvases = DrawWorld::Canvases();
    for (std::size_t i = 0; i < worldCanvases.size(); ++i) {
      const WorldCanvasDraw& wc = worldCanvases[i];
      if (wc.quads.empty()) continue;
      if (wc.layer >= 0 && wc.layer < 32 && !(cam->cullingMask & (1u << wc.layer))) continue;
      items.push_back({nullptr, nullptr, Mat4(1.0f), WorldUIMaterial(), glm::length(wc.center - camPos),
                       static_cast<int>(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
      const bool ta = a.mat->renderQueue >= 2500;
      return ta ? a.dist > b.dist : a.dist < b.dist;
    });

    Program& p = s.lit;
    glUseProgram(p.id);
    SetMat(p["uViewProj"], vp);
    SetVec3(p["uCamPos"], camPos);
    SetVec3(p["uSunDir"], sunDir);
    SetRgb(p["uSunColor"], sunColor);
    glUniform1i(p["uAmbientMode"], set.ambientMode == AmbientMode::Trilight ? 1 : 0);
    SetRgb(p["uAmbFlat"], set.ambientLight, set.ambientIntensity);
    SetRgb(p["uAmbSky"], set.ambientSkyColor, set.ambientIntensity);
    SetRgb(p["uAmbEquator"], set.ambientEquatorColor, set.ambientIntensity);
    SetRgb(p["uAmbGround"], set.ambientGroundColor, set.ambientIntensity);
    const int fogMode = !set.fog ? 0 : set.fogMode == FogMode::Linear ? 1 : set.fogMode == FogMode::Exponential ? 2 : 3;
    glUniform1i(p["uFogMode"], fogMode);
    SetRgb(p["uFogColor"], set.fogColor);
    glUniform3f(p["uFogParams"], set.fogDensity, set.fogStartDistance, set.fogEndDistance);
    glUniform1i(p["uShadowMode"], shadowMode);
    glUniform1f(p["uShadowStrength"], sun ? Clamp01(sun->shadowStrength) : 0.0f);
    SetMat(p["uShadowMat"], shadowMat);
    glUniform1f(p["uShadowTexel"], texel);
    glUniform1f(p["uNormalBias"], normalBias);
    glUniform1f(p["uShadowDistance"], shadowDist);
    glUniform1i(p["uPointCount"], static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vec3 lp = points[i]->transform().position();
      const std::string idx = "[" + std::to_string(i) + "]";
      glUniform4f(p[("uPointPos" + idx).c_str()], lp.x, lp.y, lp.z, std::max(0.01f, points[i]->range));
      SetRgb(p[("uPointColor" + idx).c_str()], points[i]->color, points[i]->intensity);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMode ? s.shadowTex : 0);
    glUniform1i(p["uShadowMap"], 1);
    glUniform1i(p["uTex"], 0);
    glActiveTexture(GL_TEXTURE0);

    std::size_t dyn = 0;
    for (const DrawItem& it : items) {
      if (it.worldCanvas >= 0) {
        DrawWorldCanvas(s, p, worldCanvases[static_cast<std::size_t>(it.worldCanvas)], stats);
        glUniform1i(p["uFogMode"], fogMode);
        continue;
      }
      const Material& m = *it.mat;
      ApplyBlend(m.blend);
      const bool lit = m.shader == "Standard";
      glUniform1i(p["uLit"], lit ? 1 : 0);
      const Color c = m.color();
      glUniform4f(p["uColor"], c.r, c.g, c.b, c.a);
      SetRgb(p["uEmission"], m.GetColor("_EmissionColor"));
      glUniform1f(p["uCutoff"], m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.001f);
      TextureRef tex = m.mainTexture();
      glBindTexture(GL_TEXTURE_2D, s.Tex(tex));
      glUniform1i(p["uHasTex"], tex ? 1 : 0);
      glUniform1i(p["uTexAlpha"], tex && tex->format == TextureFormat::R8 ? 1 : 0);
      const Vec2 sc = m.GetTextureScale("_MainTex"), of = m.mainTextureOffset();
      glUniform4f(p["uMainST"], sc.x, sc.y, of.x, of.y);
      glUniform1i(p["uReceiveShadows"], it.r->receiveShadows ? 1 : 0);
      SetMat(p["uModel"], it.model);
      if (it.mesh) {
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
      } else {
        while (dyn < dynamic.size() && dynamic[dyn].first != it.r) ++dyn;
        if (dyn >= dynamic.size()) {
          dyn = 0;
          while (dyn < dynamic.size() && dynamic[dyn].first != it.r) ++dyn;
          if (dyn >= dynamic.size()) continue;
        }
        const Mesh& geo = dynamic[dyn].second;
        FillVertices(geo, s.scratch);
        glBindVertexArray(s.dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(Vertex)), s.scratch.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.triangles.size() * 4), geo.triangles.data(), GL_STREAM_DRAW);
        glDisable(GL_CULL_FACE);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geo.triangles.size()), GL_UNSIGNED_INT, nullptr);
        glEnable(GL_CULL_FACE);
      }
      ++stats.drawCalls;
    }
    ApplyBlend(BlendMode::Opaque);
    glDisable(GL_SCISSOR_TEST);
  }

  // Full-screen passes, ping-ponging between the two colour targets.
  std::vector<FullScreenPass*> passes;
  for (FullScreenPass* fp : Runtime::Get().FindObjectsOfType<FullScreenPass>())
    if (fp->passMaterial) passes.push_back(fp);
  std::stable_sort(passes.begin(), passes.end(), [](auto* a, auto* b) { return a->order < b->order; });
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, s.w, s.h);
  for (FullScreenPass* fp : passes) {
    const Material& m = *fp->passMaterial;
    const int src = s.current, dst = 1 - s.current;
    glBindFramebuffer(GL_FRAMEBUFFER, s.targets[dst].fbo);
    glUseProgram(s.post.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.targets[src].color);
    glUniform1i(s.post["uScene"], 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.depthTex);
    glUniform1i(s.post["uDepth"], 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform2f(s.post["uTexel"], 1.0f / s.w, 1.0f / s.h);
    const Color tint = m.HasProperty("_Color") ? m.color() : Color(1, 1, 1, 0);
    glUniform4f(s.post["uTint"], tint.r, tint.g, tint.b, tint.a);
    glUniform1f(s.post["uBlur"], m.GetFloat("_BlurSize"));
    glUniform1f(s.post["uDistortion"], m.GetFloat("_Distortion"));
    glUniform1f(s.post["uTime"], static_cast<float>(Time::time()));
    SetRgb(s.post["uFogColor"], m.GetColor("_FogColor"));
    glUniform1f(s.post["uFogDensity"], m.GetFloat("_FogDensity"));
    glUniform2f(s.post["uNearFar"], lastNear, lastFar);
    // The depth buffer is read, not written: detach nothing, just keep depth writes off.
    glDepthMask(GL_FALSE);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    s.current = dst;
  }
  (void)lastProjView;

  // The 2D list, in submission order.
  glBindFramebuffer(GL_FRAMEBUFFER, s.targets[s.current].fbo);
  const auto& quads = Draw2D::Quads();
  if (!quads.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.ui.id);
    glUniform2f(s.ui["uScreen"], static_cast<float>(s.w), static_cast<float>(s.h));
    glUniform1i(s.ui["uTex"], 0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    // Runs of quads with the same texture, blur and clip go in one call.
    std::vector<float> buf;
    std::size_t i = 0;
    while (i < quads.size()) {
      const Quad2D& q0 = quads[i];
      std::size_t j = i;
      buf.clear();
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
      if (q0.clipped) {
        glEnable(GL_SCISSOR_TEST);
        const Rect& c = q0.clip;
        glScissor(static_cast<GLint>(std::floor(c.XMin())), static_cast<GLint>(std::floor(c.YMin())),
                  std::max(0, static_cast<GLint>(std::ceil(c.XMax() - std::floor(c.XMin())))),
                  std::max(0, static_cast<GLint>(std::ceil(c.YMax() - std::floor(c.YMin())))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, s.Tex(q0.texture));
      glUniform1i(s.ui["uMode"], !q0.texture ? 0 : q0.texture->format == TextureFormat::R8 ? 2 : 1);
      glUniform1f(s.ui["uBlur"], q0.blur);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(buf.size() / 8));
      ++stats.drawCalls;
      i = j;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
  }

  // Onto the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets[s.current].fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, s.w, s.h, 0, 0, s.w, s.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

bool GlBackend::ReadFrame(Image& out) {
  GlState& s = *s_;
  if (!s.w || !s.h) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets[s.current].fbo);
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
