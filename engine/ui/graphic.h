#pragma once
// Interface graphics and the draw list the renderer consumes.
//
// Every visible graphic of the interface turns into quads in world space (screen pixels for
// screen-space canvases), grouped in batches by canvas, texture and clip rectangle, in drawing
// order: the world-space canvases first (the renderer draws them in the 3D pass, DrawWorld), then
// the screen-space canvases by sorting order (the 2D list, over the picture), each in hierarchy
// order (later draws on top). The renderer draws `UI::BuildDrawList()` every frame; headless,
// tests read the same list.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/layout.h"

#include <string>
#include <vector>

namespace eng {

struct UIVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color color;
};

struct UIDrawBatch {
  enum TextureKind { None, Sprite, Font, Texture };
  TextureKind kind = None;
  std::string sprite;  // asset path of the picture (Assets::LoadImage), for Sprite
  int fontAtlas = -1;  // index for UI::FontAtlas, for Font
  TextureRef texture;  // a picture held in memory (an image material's), for Texture
  // Blur radius in texels of the picture (an image material's "_BlurSize"); 0: drawn as it is.
  float blur = 0;
  bool worldSpace = false;  // world-space canvas: positions are world units for the 3D camera
  int canvas = -1;  // the root canvas, an index into UI::SortedCanvases()
  // Screen-space canvases: the masks' rectangle in screen pixels. World-space quads are instead
  // cut to their masks in the masks' own plane, and clipped stays false.
  bool clipped = false;
  Rect clip;
  // Four vertices per quad: bottom-left, top-left, top-right, bottom-right (a triangle repeats
  // its last corner).
  std::vector<UIVertex> quads;
};

struct UIDrawList {
  std::vector<UIDrawBatch> batches;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Set by selectables' colour transitions; multiplies color.
  Color tint = Color::White();

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // The drawn colour: color x tint x the canvas groups' alpha.
  Color drawColor() const;
  // Local-space quads (four vertices each, see UIDrawBatch) of this graphic.
  virtual void BuildGeometry(std::vector<UIVertex>& out) const;
  virtual UIDrawBatch::TextureKind textureKind() const { return UIDrawBatch::None; }
  virtual std::string spritePath() const { return {}; }
  virtual int fontAtlas() const { return -1; }
  virtual TextureRef texture() const { return nullptr; }
  virtual float blurSize() const { return 0; }
};

class UIImage : public Graphic {
 public:
  enum Type { Simple = 0, Filled = 1 };
  enum FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  std::string sprite;  // asset path; empty: a plain colour
  int type = Simple;
  int fillMethod = Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  // Optional, data "material": a name under assets/materials (shared) or an inline object. Its
  // "_Color" multiplies the image's colour. The picture drawn is its "_BackgroundTex" when it has
  // that texture, else the sprite, else its "_MainTex"; "_BlurSize" blurs it in the 2D list.
  MaterialRef sharedMaterial;

  // The image's own material: the first call replaces a shared one with a copy, so writing to it
  // changes this image only; later calls return the same copy. Null while the image has none.
  MaterialRef material();
  void setMaterial(MaterialRef m);  // becomes this image's own material

  void BuildGeometry(std::vector<UIVertex>& out) const override;
  UIDrawBatch::TextureKind textureKind() const override;
  std::string spritePath() const override { return sprite; }
  TextureRef texture() const override;
  float blurSize() const override;

 private:
  TextureRef materialTexture() const;
  std::weak_ptr<Material> own_;  // the copy material() made or setMaterial() was given
};

class UI {
 public:
  // Re-applies every canvas's rectangles (the UI module does this at the start of each frame
  // and before drawing).
  static void RefreshLayout();
  // Graphics under a screen point (pixels, origin bottom-left) that take pointer hits, topmost
  // first: raycast targets, not under a group that lets the pointer through, inside their
  // masks. Screen-space canvases come first (they are drawn over the picture), by sorting order;
  // then world-space canvases hit by the main camera's ray through the point, nearest first,
  // seen from their front (a canvas seen from behind takes no hits).
  static std::vector<Graphic*> Raycast(Vec2 screenPoint);
  static UIDrawList BuildDrawList();
  // Hands the draw list to the renderer: screen-space canvases to the 2D list (Draw2D),
  // world-space canvases to the 3D pass (DrawWorld), one item each, centred on its rectangle.
  // layoutFresh: the layout was refreshed since anything last ran (the UI module's own pass
  // just before drawing), so it is not redone.
  static void SubmitToRenderer(bool layoutFresh = false);
  // Canvases in drawing order.
  static std::vector<Canvas*> SortedCanvases();
};

}  // namespace eng
