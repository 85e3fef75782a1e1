#pragma once
// Text labels: DejaVu fonts through stb_truetype, laid out headless (sizes in canvas units),
// with per-character geometry that code may change (typewriter and bounce effects).
//
//   label->SetText("Hello <color=#ff0000>world</color>");
//   label->maxVisibleCharacters = 3;      // code points, tags not counted
//   label->ForceMeshUpdate();             // rebuild now (drops earlier edits)
//   TextInfo& ti = label->textInfo();
//   int v = ti.characterInfo[1].vertexIndex;
//   for (int k = 0; k < 4; ++k) ti.vertices[v + k].y += 15;
//   label->UpdateVertexData();            // draw the edited vertices
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

#include <string>
#include <vector>

namespace eng {

struct CharacterInfo {
  char32_t character = 0;
  int index = 0;          // position among the code points of the text without tags
  bool isVisible = false; // has a glyph quad and lies within the visible count
  // First of this character's four vertices (bottom-left, top-left, top-right, bottom-right).
  // Whitespace owns none: its index is where the next glyph's vertices start.
  int vertexIndex = 0;
  int lineNumber = 0;
  Vec2 bottomLeft{0.0f}, topRight{0.0f};  // glyph box, local units
  float baseLine = 0;
  float origin = 0;     // pen position before the character
  float xAdvance = 0;   // pen position after it
  Color color;
};

struct TextInfo {
  int characterCount = 0;
  int lineCount = 0;
  std::vector<CharacterInfo> characterInfo;
  // Four per glyph (visible or not), in the label's local space.
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;  // on the font atlas's layout square; drawing maps them onto the rows it holds
  std::vector<Color> colors;
  Vec2 preferredSize{0.0f};  // width of the longest line, height of all lines
};

class Text : public Graphic {
 public:
  enum HAlign { Left = 0, Center = 1, Right = 2 };
  enum VAlign { Top = 0, Middle = 1, Bottom = 2 };

  std::string text;
  // A DejaVu face by file name without extension: "DejaVuSans", "DejaVuSans-Bold", ...
  std::string font = "DejaVuSans";
  float fontSize = 36;  // em size, canvas units
  int horizontalAlignment = Left;
  int verticalAlignment = Top;
  bool wrapping = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  // Characters shown (code points from the start); -1 shows all.
  int maxVisibleCharacters = -1;

  void SetText(const std::string& t);
  const std::string& GetText() const { return text; }
  // The text without rich-text tags (UTF-8).
  std::string GetParsedText();
  int visibleCharacterCount();

  // Rebuilds the geometry now from the current fields (edits of the vertices are lost).
  void ForceMeshUpdate();
  // The layout, rebuilt first when a field or the rectangle changed. The vertices may be edited.
  TextInfo& textInfo();
  // Makes the edited vertices the drawn ones.
  void UpdateVertexData();

  void BuildGeometry(std::vector<UIVertex>& out) const override;
  UIDrawBatch::TextureKind textureKind() const override { return UIDrawBatch::Font; }
  int fontAtlas() const override { return atlas_; }

 private:
  bool Dirty() const;
  void Rebuild();

  TextInfo info_;
  std::vector<Vec3> drawn_;
  int atlas_ = -1;
  // What the layout was made from.
  struct Key {
    std::string text, font;
    float fontSize = -1, lineSpacing = 0, pixelScale = 0;
    int h = -1, v = -1, maxVisible = -2;
    bool wrap = false, rich = false;
    Vec2 size{-1.0f};
    Color color;
    bool operator==(const Key&) const = default;
  };
  Key built_;
  Key CurrentKey() const;
};

// The glyph atlas texture of a font atlas index (R8 coverage); null for an unknown index.
TextureRef FontAtlasTexture(int atlas);

}  // namespace eng
