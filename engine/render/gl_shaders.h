#pragma once
// The GLSL 3.30 sources of the OpenGL backend's programs (internal to engine/render): the lit
// surface, the shadow depth, the full-screen triangle with its sky and post-effect fragments, and
// the 2D list. The lit, sky and 2D fragments (and the lit vertex stage) have no version line:
// they are built in variants, each with its own defines ahead of the body, because the software
// rasteriser runs both sides of every branch for every pixel, so a feature a draw does not use
// must not be in its program at all.
namespace eng::glsl {

extern const char* const kLitVs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kFullVs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kPostFs;
extern const char* const k2dVs;
extern const char* const k2dFs;

}  // namespace eng::glsl
