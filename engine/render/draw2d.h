#pragma once
// Screen-space 2D drawing for the user interface: coloured or textured quads with clip
// rectangles, drawn in submission order over the 3D picture (after the full-screen passes).
// Coordinates are pixels from the bottom-left corner of the screen, y up. Text is drawn as quads
// of a glyph atlas (a TextureFormat::R8 texture gives coverage, tinted by the quad's colour).
// Submit during the frame, before the render step (modules with an order below the renderer's);
// the list is cleared after every frame, headless too.
#include "engine/math/math.h"
#include "engine/render/texture.h"

#include <array>
#include <vector>

namespace eng {

struct Quad2D {
  std::array<Vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
  std::array<Vec2, 4> uv;       // texture coordinates of the corners (0,0 bottom-left)
  Color color = Color::White();
  TextureRef texture;           // null: plain colour
  float blur = 0;               // with a texture: blur radius in its texels (0: sharp)
  bool clipped = false;
  Rect clip;                    // pixels; only with clipped
};

class Draw2D {
 public:
  // An axis-aligned rectangle; uv is the part of the texture shown (0..1, bottom-left origin).
  static void Quad(const Rect& r, const Color& c, TextureRef texture = nullptr, const Rect& uv = Rect(0, 0, 1, 1));
  // Any four corners (rotated or skewed widgets), same order as Quad2D.
  static void Quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, const Color& c,
                   TextureRef texture = nullptr, float blur = 0);
  // Clip rectangles nest: each push intersects with the one in force.
  static void PushClip(const Rect& r);
  static void PopClip();

  // What was submitted this frame (tests read it headless).
  static const std::vector<Quad2D>& Quads();
  static void Clear();
};

}  // namespace eng
