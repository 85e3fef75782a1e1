// Text layout, rich-text tags, visible counts and per-glyph geometry edits.
#include "engine/render/draw2d.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace eng;
using twk::test::UITest;

namespace {

class TextTest : public UITest {
 protected:
  Text* Label(const std::string& s, float w = 400, float h = 200) {
    Start(true);
    Object* root = MakeCanvas();
    RectTransform* r = Rect(root, "Label", 0, 0, w, h);
    auto* t = r->object().AddComponent<Text>();
    t->fontSize = 20;
    t->SetText(s);
    Frames(1);
    return t;
  }
};

TEST_F(TextTest, TagsAreKeptOutOfMeasurementAndCount) {
  Text* plain = Label("Hello world");
  const float w = plain->textInfo().preferredSize.x;
  EXPECT_GT(w, 50);
  EXPECT_EQ(plain->textInfo().characterCount, 11);
  Text* rich = Label("Hello <color=#ff0000>world</color>");
  EXPECT_EQ(rich->textInfo().characterCount, 11);
  EXPECT_EQ(rich->GetParsedText(), "Hello world");
  EXPECT_FLOAT_EQ(rich->textInfo().preferredSize.x, w);
  EXPECT_EQ(rich->textInfo().characterInfo[6].color, Color::Red());
  EXPECT_EQ(rich->textInfo().characterInfo[5].color, Color::White());
  // Unknown tags and a lone bracket are shown as written; rich text off shows every tag.
  EXPECT_EQ(Label("a <wave>b</wave> < c")->GetParsedText(), "a <wave>b</wave> < c");
  Text* off = Label("<b>x</b>");
  off->richText = false;
  EXPECT_EQ(off->GetParsedText(), "<b>x</b>");
}

TEST_F(TextTest, VisibleCountIsInCodePoints) {
  Text* t = Label("Gr\xc3\xbc\xc3\x9f" "e <b>\xc3\xa9t\xc3\xa9</b>");  // two-byte letters
  EXPECT_EQ(t->textInfo().characterCount, 9);
  t->maxVisibleCharacters = 4;
  t->ForceMeshUpdate();
  EXPECT_EQ(t->visibleCharacterCount(), 4);
  auto& ci = t->textInfo().characterInfo;
  EXPECT_EQ(ci[3].character, U'\u00df');
  EXPECT_TRUE(ci[3].isVisible);
  EXPECT_FALSE(ci[4].isVisible);  // beyond the count
  EXPECT_FALSE(ci[5].isVisible);  // a space never is
  std::vector<UIVertex> quads;
  t->BuildGeometry(quads);
  EXPECT_EQ(quads.size(), 16u);  // four glyphs drawn
  t->maxVisibleCharacters = -1;
  quads.clear();
  t->BuildGeometry(quads);
  EXPECT_EQ(quads.size(), 32u);  // eight glyphs: the space has none
}

TEST_F(TextTest, WrappingAlignmentAndLines) {
  Text* t = Label("one two three four five six seven", 120, 300);
  auto& ti = t->textInfo();
  EXPECT_GT(ti.lineCount, 2);
  for (auto& c : ti.characterInfo)
    if (c.isVisible) {
      EXPECT_LE(c.topRight.x, 60.5f) << static_cast<char>(c.character);  // inside the 120 wide box
    }
  // Each line starts at the left edge; later lines sit lower.
  float lastBase = kInfinity;
  int line = -1;
  for (auto& c : ti.characterInfo) {
    if (c.lineNumber != line) {
      line = c.lineNumber;
      EXPECT_LT(c.baseLine, lastBase);
      lastBase = c.baseLine;
      if (c.character != ' ') {
        EXPECT_NEAR(c.origin, -60, 1e-3f);
      }
    }
  }
  t->horizontalAlignment = Text::Right;
  t->wrapping = false;
  auto& one = t->textInfo();
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_NEAR(one.characterInfo.back().xAdvance, 60, 1e-3f);
  t->SetText("a\nb\n");
  EXPECT_EQ(t->textInfo().lineCount, 3);
  t->verticalAlignment = Text::Bottom;
  t->SetText("x");
  const float bottom = t->textInfo().characterInfo[0].bottomLeft.y;  // sits on the box's bottom edge
  EXPECT_GT(bottom, -150);
  EXPECT_LT(bottom, -140);
}

TEST_F(TextTest, GlyphVerticesCanBeEditedUntilTheNextRebuild) {
  Text* t = Label("abc");
  TextInfo& ti = t->textInfo();
  ASSERT_EQ(ti.vertices.size(), 12u);
  const int v = ti.characterInfo[1].vertexIndex;
  EXPECT_EQ(v, 4);
  const float y0 = ti.vertices[static_cast<std::size_t>(v)].y;
  for (int k = 0; k < 4; ++k) ti.vertices[static_cast<std::size_t>(v + k)].y += 15;
  std::vector<UIVertex> before;
  t->BuildGeometry(before);
  EXPECT_FLOAT_EQ(before[4].position.y, y0);  // not drawn until written back
  t->UpdateVertexData();
  std::vector<UIVertex> after;
  t->BuildGeometry(after);
  EXPECT_FLOAT_EQ(after[4].position.y, y0 + 15);
  EXPECT_FLOAT_EQ(after[0].position.y, before[0].position.y);
  t->ForceMeshUpdate();  // a rebuild drops the raise
  EXPECT_FLOAT_EQ(t->textInfo().vertices[static_cast<std::size_t>(v)].y, y0);
}

TEST_F(TextTest, SizesFollowFontSizeAndCanvasScaleKeepsUnits) {
  Text* t = Label("Wide");
  const float w20 = t->textInfo().preferredSize.x;
  t->fontSize = 40;
  EXPECT_NEAR(t->textInfo().preferredSize.x, 2 * w20, 0.5f);
  Screen::SetResolution(2560, 1440, false);
  Frames(1);
  EXPECT_NEAR(t->textInfo().preferredSize.x, 2 * w20, 0.5f);  // canvas units do not change
}

TEST_F(TextTest, DrawnThroughTheRenderersTwoDList) {
  Text* t = Label("Hi");
  (void)t;
  Draw2D::Clear();
  UI::SubmitToRenderer();
  ASSERT_EQ(Draw2D::Quads().size(), 2u);
  EXPECT_NE(Draw2D::Quads()[0].texture, nullptr);
  EXPECT_EQ(Draw2D::Quads()[0].texture->format, TextureFormat::R8);
}

TEST_F(TextTest, MissingFontFallsBackToDejaVuSans) {
  twk::test::LogCapture log;
  Text* t = Label("abc");
  t->font = "../../etc/passwd";
  EXPECT_EQ(t->textInfo().vertices.size(), 12u);
  EXPECT_TRUE(log.Contains("cannot be read"));
}

// The coverage under each glyph quad's uv box of a label's drawn geometry, on its atlas texture.
std::vector<std::vector<std::uint8_t>> GlyphBlocks(const Text& t) {
  std::vector<UIVertex> geo;
  t.BuildGeometry(geo);
  const TextureRef tex = FontAtlasTexture(t.fontAtlas());
  std::vector<std::vector<std::uint8_t>> out;
  for (std::size_t q = 0; q + 3 < geo.size(); q += 4) {
    const Vec2 lo = geo[q].uv, hi = geo[q + 2].uv;
    const int x0 = static_cast<int>(std::lround(lo.x * tex->width)), x1 = static_cast<int>(std::lround(hi.x * tex->width));
    const int y0 = static_cast<int>(std::lround((1 - hi.y) * tex->height));
    const int y1 = static_cast<int>(std::lround((1 - lo.y) * tex->height));
    std::vector<std::uint8_t> block;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        block.push_back(y >= 0 && y < tex->height ? tex->pixels[static_cast<std::size_t>(y * tex->width + x)] : 0);
    out.push_back(std::move(block));
  }
  return out;
}

TEST_F(TextTest, GlyphsDrawTheirOwnBitmapsWhileTheAtlasGrows) {
  // A size no other test uses gets a fresh atlas, holding only the rows its glyphs need.
  Text* first = Label("Ag", 2000, 400);
  first->fontSize = 57;
  const auto before = GlyphBlocks(*first);
  const TextureRef tex = FontAtlasTexture(first->fontAtlas());
  ASSERT_EQ(before.size(), 2u);
  const int rowsBefore = tex->height;
  EXPECT_LT(rowsBefore, tex->width);
  for (const auto& b : before) EXPECT_GT(*std::max_element(b.begin(), b.end()), 200);
  // Enough distinct glyphs at that size for several shelves: the texture grows under both labels.
  RectTransform* r = Rect(&first->object().transform().parent()->object(), "Many", 0, 0, 4000, 2000);
  auto* many = r->object().AddComponent<Text>();
  many->fontSize = 57;
  many->SetText("BCDEFHIJKLMNOPQRSTUVWXYZabcdefhijklmnopqrstuvwxyz0123456789ÀÉÎÕÜßçñøåæœ");
  const auto blocks = GlyphBlocks(*many);
  EXPECT_GT(tex->height, rowsBefore);
  ASSERT_EQ(blocks.size(), 71u);
  int inked = 0;
  for (const auto& b : blocks) inked += !b.empty() && *std::max_element(b.begin(), b.end()) > 200;
  EXPECT_EQ(inked, 71);
  EXPECT_EQ(GlyphBlocks(*first), before);  // laid out before the growth, still on the same pixels
}

}  // namespace
