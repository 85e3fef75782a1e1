#pragma once
// The GLSL 3.30 sources of the OpenGL backend's programs (internal to engine/render): the lit
// surface, the shadow depth, the full-screen triangle with its sky and post-effect fragments, and
// the 2D list.
namespace eng::glsl {

extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kFullVs;
extern const char* const kSkyFs;
extern const char* const kPostFs;
extern const char* const k2dVs;
extern const char* const k2dFs;

}  // namespace eng::glsl
