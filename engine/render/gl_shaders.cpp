/*
 * Supplies the GLSL strings that GlState's builders and GlBackend::Create hand to gl::Link, which
 * compiles a vertex and a fragment string and joins them by matching in and out names. A string
 * with its own #version line compiles as it stands; the others need a head that gives the version
 * and a value for each macro they test. Attribute locations are fixed in the text and must agree
 * with SetupVao, PointInstances and the 2D layout set up in Create. Uniforms are looked up by
 * name: one renamed only here gets location -1, and OpenGL ignores writes to that without an
 * error.
 */
#include "engine/render/gl_shaders.h"

namespace eng::glsl {

// The lit program is built in variants (see LitVariant in gl_state.h): the defines ahead of the
// body say which parts a variant runs. The model matrix comes per instance.
const char* const kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uMainST;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vUV = aUV * uMainST.xy + uMainST.zw;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Defines: HAS_TEX, TEX_ALPHA (the picture is coverage), CUTOFF (discard below uCutoff), LIT,
// SHADOW (0 none, 1 hard, 2 soft), POINTS (point lights), FOG (0 none, 1 linear, 2 exp, 3 exp2).
const char* const kLitFs = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform float uCutoff;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uAmbientMode;
uniform vec3 uAmbFlat;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform mat4 uShadowMat;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform float uShadowDistance;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 frag;

#if SHADOW != 0
float Shadow(vec3 n) {
  float d = length(uCamPos - vWorld);
  if (d > uShadowDistance) return 1.0;
  vec4 sc = uShadowMat * vec4(vWorld + n * uNormalBias, 1.0);
  vec3 p = sc.xyz / sc.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  float s = 0.0;
#if SHADOW == 1
  s = texture(uShadowMap, p);
#else
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z));
  s /= 9.0;
#endif
  float fade = clamp((uShadowDistance - d) / (uShadowDistance * 0.1), 0.0, 1.0);
  return mix(1.0, mix(1.0, s, uShadowStrength), fade);
}
#endif

void main() {
  vec4 base = uColor * vColor;
#if HAS_TEX
  vec4 t = texture(uTex, vUV);
#if TEX_ALPHA
  t = vec4(1.0, 1.0, 1.0, t.r);
#endif
  base *= t;
#endif
#if CUTOFF
  if (base.a < uCutoff) discard;
#endif
  vec3 toCam = uCamPos - vWorld;
  vec3 col = base.rgb;
#if LIT
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toCam) < 0.0) n = -n;
  vec3 amb = uAmbFlat;
  if (uAmbientMode == 1)
    amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
  float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOW != 0
  vec3 light = amb + uSunColor * ndl * Shadow(n);
#else
  vec3 light = amb + uSunColor * ndl;
#endif
#if POINTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 l = uPointPos[i].xyz - vWorld;
    float dist = length(l);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, l / max(dist, 1e-4)), 0.0) * att * att;
  }
#endif
  col = base.rgb * light;
#endif
  col += uEmission;
#if FOG != 0
  float d = length(toCam);
  float f = 1.0;
#if FOG == 1
  f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG == 2
  f = exp(-uFogParams.x * d);
#else
  f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
#endif
  col = mix(uFogColor, col, f);
#endif
  frag = vec4(col, base.a);
}
)";

// Position at location 0 and the model matrix at 4 match the lit vertex stage, so ShadowPass draws
// from the same mesh vertex arrays. A mat4 attribute takes four locations, here 4 to 7, which
// PointInstances fills with one column each per instance. uViewProj holds the light's orthographic
// projection times its view, not a camera's.
const char* const kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPos, 1.0)); }
)";
// Empty because the rasteriser writes depth by itself and the shadow frame buffer has no colour
// attachment. No texture or alpha is read, so a caster's shadow has the shape of its whole
// geometry, even where the lit program would discard pixels by cutoff.
const char* const kDepthFs = R"(#version 330 core
void main() {}
)";

// Makes one triangle that covers the window without any vertex buffer. Vertex ids 0, 1 and 2 give
// p = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3) in clip space. The
// parts beyond 1 are clipped away, and across what is left vUV runs from 0 to 1 on both axes. The
// draw must therefore be three vertices starting at 0.
const char* const kFullVs = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky sits on the far plane and is drawn after the opaque items, so only the pixels they left
// uncovered run it.
const char* const kSkyVs = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Defines: HAS_TEX (a panorama, else the gradient with the sun's disc).
const char* const kSkyFs = R"(
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExposure;
uniform float uRotation;
uniform sampler2D uTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 frag;
void main() {
  vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 col;
#if HAS_TEX
  float u = atan(dir.x, dir.z) / 6.2831853 + 0.5 - uRotation / 360.0;
  float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
  col = texture(uTex, vec2(u, v)).rgb;
#else
  float y = dir.y;
  col = y >= 0.0 ? mix(uHorizon, uSky, pow(y, 0.6)) : mix(uHorizon, uGround, smoothstep(0.0, 0.5, -y) * 0.7);
  float s = max(dot(dir, -uSunDir), 0.0);
  col += uSunColor * (pow(s, 400.0) * 1.5 + pow(s, 12.0) * 0.12);
#endif
  frag = vec4(col * uExposure, 1.0);
}
)";

// Distortion moves uv first, so blur and fog sample at the shifted place; fog and then tint work
// on the blurred colour. A blur, distortion or fog density of 0 skips its step. The blur takes 7 x
// 7 taps reaching uBlur texels each way, and dividing by the summed weights keeps the brightness.
// Fog turns stored depth back into distance along the view axis: z = -1 gives 2nf / 2f = n, and z
// = 1 gives 2nf / 2n = f. With density 0.01 at distance 100, exp(-1), about 37% of the scene
// colour, remains.
const char* const kPostFs = R"(#version 330 core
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

// Positions arrive in the units of uScreen with the origin at the bottom left, as y is not
// flipped: with a width of 1920, x = 0 maps to -1, 960 to 0 and 1920 to 1. The three attributes
// match the eight floats per vertex set up for uiVao: two of position, two of texture coordinate,
// four of colour. This stage is the same for each mode, so Ui gives it an empty head and puts the
// MODE and BLUR defines ahead of the fragment stage only.
const char* const k2dVs = R"(#version 330 core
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
// Defines: MODE (0 colour, 1 picture, 2 coverage), BLUR (the picture blurred by uBlur texels).
const char* const k2dFs = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uBlur;
out vec4 frag;
void main() {
  vec4 c = vColor;
#if MODE == 1 && BLUR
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
#elif MODE == 1
  c *= texture(uTex, vUV);
#elif MODE == 2
  c.a *= texture(uTex, vUV).r;
#endif
  frag = c;
}
)";

}  // namespace eng::glsl
