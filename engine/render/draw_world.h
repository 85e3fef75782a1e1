#pragma once
// World-space interface drawing (world-space canvases): quads in world units drawn in the 3D
// pass of every camera whose culling mask holds the canvas's layer. Each canvas is one
// transparent item, sorted back to front with the transparent renderers by the distance of its
// centre from the camera; its quads are drawn in submission order (later on top), depth-tested
// against the scene without writing depth, both faces, unlit and unfogged. A TextureFormat::R8
// texture is coverage tinted by the vertex colour (glyph atlases), as in Draw2D.
// Submit before the render step; the list is cleared after every frame, headless too.
#include "engine/math/math.h"
#include "engine/render/texture.h"

#include <array>
#include <vector>

namespace eng {

struct WorldQuad {
  std::array<Vec3, 4> corners;  // bottom-left, top-left, top-right, bottom-right; world units
  std::array<Vec2, 4> uv;       // 0,0 bottom-left of the texture
  std::array<Color, 4> colors;
  TextureRef texture;           // null: plain colour
};

struct WorldCanvasDraw {
  Vec3 center{0.0f};  // the point the transparent sort measures
  int layer = 0;      // tested against the cameras' culling masks
  std::vector<WorldQuad> quads;
};

class DrawWorld {
 public:
  // Starts a canvas: the quads submitted after it belong to it.
  static void BeginCanvas(const Vec3& center, int layer);
  // Without a canvas begun, the quad starts one at its own centre on layer 0.
  static void Quad(WorldQuad q);

  // What was submitted this frame (tests read it headless).
  static const std::vector<WorldCanvasDraw>& Canvases();
  static void Clear();
};

}  // namespace eng
