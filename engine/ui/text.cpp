/*
 * Turns a string into textured quads, one for each character with ink. Decode yields code points,
 * Style strips the tags and attaches colour, size and weight, and Rebuild breaks lines, places
 * characters and bakes missing glyphs into an atlas. BuildGeometry then emits the visible quads.
 * Layout is cached and redone when CurrentKey differs from the key it was built with. Faces and
 * atlases live in static containers shared by all labels with no lock, so text must be laid out
 * from one thread at a time.
 */
#include "engine/ui/text.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/json.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace eng {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Glyph uvs are laid out on a kAtlasSize square; the texture holds only the rows in use so far
// (from the top), growing by doubling, since a label's few sizes each fill a shelf or two.
constexpr int kAtlasSize = 1024;
constexpr int kAtlasFirstRows = 16;  // rows of a new atlas at least; then one shelf's worth

// The font file is mapped, not read: a label touches only the tables and outlines of the glyphs
// it draws, so most of the file's pages are never loaded.
struct FontFace {
  std::string name;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  // stb_truetype keeps a pointer to the font data in here, so the mapping must last as long as the
  // face is used.
  stbtt_fontinfo info{};
  bool ok = false;

  FontFace() = default;
  // A copy would unmap the same memory a second time.
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (data) munmap(const_cast<unsigned char*>(data), size);
  }
  // Maps the file read-only; false when it cannot be opened or is empty.
  bool Map(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // mmap refuses a length of zero, hence the size test.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data = static_cast<const unsigned char*>(p);
        size = static_cast<std::size_t>(st.st_size);
      }
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    return data != nullptr;
  }
};

// Only plain names (letters, digits, '-') reach the file system.
bool SafeName(const std::string& n) {
  return !n.empty() && n.size() < 64 &&
         std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

// Failures are cached too, so a missing font is tried and logged once per name. Each face sits
// behind a unique_ptr and is not removed, which keeps its address fixed; the atlases use that
// address as part of their key.
FontFace* LoadFace(const std::string& name) {
  static std::map<std::string, std::unique_ptr<FontFace>> faces;
  auto it = faces.find(name);
  if (it != faces.end()) return it->second->ok ? it->second.get() : nullptr;
  auto f = std::make_unique<FontFace>();
  f->name = name;
  if (SafeName(name)) {
    if (f->Map(std::string(kFontDir) + name + ".ttf")) {
      // Negative when the data is not a font stb_truetype recognises.
      const int offset = stbtt_GetFontOffsetForIndex(f->data, 0);
      f->ok = offset >= 0 && stbtt_InitFont(&f->info, f->data, offset) != 0;
    }
  }
  if (!f->ok) log::Error("font \"{}\" cannot be read from {}", name, kFontDir);
  FontFace* raw = f->ok ? f.get() : nullptr;
  faces[name] = std::move(f);
  return raw;
}

// The face for a label: its own, else DejaVuSans; null when no font can be read at all.
FontFace* FaceFor(const std::string& name) {
  if (FontFace* f = LoadFace(name)) return f;
  return LoadFace("DejaVuSans");
}

struct GlyphSlot {
  Vec2 uvMin{0.0f}, uvMax{0.0f};
  // Stays false for a glyph that is blank, too large or without room in the atlas.
  bool ok = false;
};

// One atlas per pixel size, shared by the faces, so a label with bold runs draws from one texture.
struct Atlas {
  int pixelSize = 0;
  TextureRef texture;
  // Glyphs are packed in shelves: the pen is the next free corner and shelf is the height of the
  // tallest glyph in the current row. Starting at 1 leaves a border of one pixel.
  int penX = 1, penY = 1, shelf = 0;
  bool full = false;
  std::map<std::pair<FontFace*, char32_t>, GlyphSlot> glyphs;

  // Returns the glyph's place, baking it on first use. Failed glyphs are stored as well, so each
  // is tried once. The reference stays valid while other glyphs are added, because map nodes do
  // not move.
  const GlyphSlot& Get(FontFace* face, char32_t cp) {
    auto it = glyphs.find({face, cp});
    if (it != glyphs.end()) return it->second;
    GlyphSlot slot;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
      // With the pen at 1000 a glyph 30 wide would need 1031 columns, so it starts a new shelf
      // below the tallest glyph of this one.
      if (penX + w + 1 > kAtlasSize) {
        penX = 1;
        penY += shelf + 1;
        shelf = 0;
      }
      if (penY + h + 1 > kAtlasSize) {
        // The room is tested per glyph, but the warning is logged once per atlas.
        if (!full) log::Warn("font atlas {}px is full; further glyphs are not drawn", pixelSize);
        full = true;
      } else {
        // Must come before the pixels are addressed below: growing can move the vector's storage,
        // and the rows written to must exist.
        Grow(penY + h + 1);
        auto& px = texture->pixels;
        stbtt_MakeCodepointBitmap(&face->info, &px[static_cast<std::size_t>(penY * kAtlasSize + penX)], w, h,
                                  kAtlasSize, scale, scale, static_cast<int>(cp));
        // Texture rows run top first; uv (0, 0) is the bottom-left.
        const float s = 1.0f / kAtlasSize;
        // Given on the full 1024 square, not on the rows held now. A glyph 12 high at penY 1 spans
        // v from 1 - 13/1024 to 1 - 1/1024.
        slot.uvMin = Vec2(penX * s, 1.0f - (penY + h) * s);
        slot.uvMax = Vec2((penX + w) * s, 1.0f - penY * s);
        slot.ok = true;
        // The extra pixel keeps filtering from blending neighbouring glyphs.
        penX += w + 1;
        shelf = std::max(shelf, h);
        texture->MarkChanged();
      }
    }
    return glyphs[{face, cp}] = slot;
  }

  // Makes the texture hold at least `rows` rows (new ones clear).
  void Grow(int rows) {
    // Doubles until it fits: 16 rows become 64 when 40 are needed. The width is fixed, so glyphs
    // already baked keep their offsets in the pixel array.
    int h = std::max(texture->height, 1);
    while (h < rows) h *= 2;
    if (h == texture->height) return;
    texture->height = std::min(h, kAtlasSize);
    texture->pixels.resize(static_cast<std::size_t>(kAtlasSize) * texture->height, 0);
  }

  // A glyph's v on the layout square mapped onto the rows the texture holds.
  float TextureV(float v) const {
    if (texture->height == kAtlasSize) return v;
    return 1.0f - (1.0f - v) * (static_cast<float>(kAtlasSize) / static_cast<float>(texture->height));
  }
};

// Labels keep an index into this list, so atlases are only appended. The unique_ptr keeps each one
// in place when the list itself reallocates.
std::vector<std::unique_ptr<Atlas>>& Atlases() {
  static std::vector<std::unique_ptr<Atlas>> a;
  return a;
}

int AtlasFor(int px) {
  auto& all = Atlases();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->pixelSize == px) return static_cast<int>(i);
  auto a = std::make_unique<Atlas>();
  a->pixelSize = px;
  // Room for one shelf from the start: at 40 pixels 42 rows are wanted, so 16 doubles to 64.
  int rows = kAtlasFirstRows;
  while (rows < px + 2 && rows < kAtlasSize) rows *= 2;
  a->texture = std::make_shared<Texture>(kAtlasSize, rows, TextureFormat::R8);
  a->texture->name = "font@" + std::to_string(px);
  a->texture->repeat = false;
  all.push_back(std::move(a));
  return static_cast<int>(all.size()) - 1;
}

// UTF-8 to code points; a bad byte becomes U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits give the sequence length; 0 marks a stray continuation byte or an invalid
    // lead. A sequence cut off by the end of the string is treated the same way.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
      out.push_back(0xFFFD);
      // Skips a single byte, so decoding picks up again at the next valid lead byte.
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. C3 A9
    // gives 3, then 3 << 6 | 0x29 = U+00E9.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    bool bad = false;
    for (int k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d >> 6) != 2) bad = true;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// The reverse of Decode, used to compare tag names as plain strings and to return the parsed text.
// U+00E9 becomes C3 A9.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct StyledChar {
  char32_t cp;
  Color color;
  float size;  // em size
  bool bold;
};

// Tries the names, then hex. A failed parse becomes an empty result, so the caller can show the
// tag as text and no exception leaves the layout.
std::optional<Color> ParseColor(const std::string& v) {
  static const std::map<std::string, Color> named = {
      {"white", Color::White()}, {"black", Color::Black()}, {"red", Color::Red()}, {"green", Color::Green()},
      {"blue", Color::Blue()},   {"yellow", Color::Yellow()}, {"orange", Color(1, 0.5f, 0, 1)}};
  if (auto it = named.find(v); it != named.end()) return it->second;
  try {
    return ParseHexColor(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Rich-text tags: <b>, <i>, <color=#rrggbb[aa]|name>, <size=N|N%>, and their closers. Anything
// else in angle brackets is shown as written.
std::vector<StyledChar> Style(const std::vector<char32_t>& cps, bool rich, float baseSize) {
  std::vector<StyledChar> out;
  // Open tags are kept as stacks whose first entry is not popped, so back() is always valid and
  // surplus closers do nothing. The base is white because BuildGeometry multiplies by the label's
  // own colour.
  std::vector<Color> colors{Color::White()};
  std::vector<float> sizes{baseSize};
  int bold = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (rich && cps[i] == '<') {
      // The search gives up at another '<' or after 64 characters, so a lone '<' in the text does
      // not swallow a tag that follows it.
      std::size_t j = i + 1;
      while (j < cps.size() && cps[j] != '>' && cps[j] != '<' && j - i < 64) ++j;
      if (j < cps.size() && cps[j] == '>') {
        std::string tag;
        for (std::size_t k = i + 1; k < j; ++k) Encode(cps[k], tag);
        std::string name = tag, value;
        if (auto eq = tag.find('='); eq != std::string::npos) {
          name = tag.substr(0, eq);
          value = tag.substr(eq + 1);
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        }
        bool known = true;
        // A counter, so nested bold runs end only with their last closer.
        if (name == "b") ++bold;
        else if (name == "/b") bold = std::max(0, bold - 1);
        else if (name == "i" || name == "/i") {}
        else if (name == "color" && ParseColor(value)) colors.push_back(*ParseColor(value));
        else if (name == "/color") { if (colors.size() > 1) colors.pop_back(); }
        else if (name == "size" && !value.empty()) {
          char* end = nullptr;
          float n = std::strtof(value.c_str(), &end);
          // Percentages refer to the enclosing size: 50% inside 36 gives 18, and nested ones
          // multiply. Input that is not a number, or not above zero, leaves the tag as written.
          if (end && *end == '%') n = sizes.back() * n / 100.0f;
          else if (!end || *end != '\0') known = false;
          if (known && n > 0) sizes.push_back(n);
          else known = false;
        } else if (name == "/size") { if (sizes.size() > 1) sizes.pop_back(); }
        else known = false;
        if (known) {
          // Jumps to the '>', and the loop's own step moves past it.
          i = j;
          continue;
        }
      }
    }
    // A '<' that opens no known tag also ends up here as an ordinary character, and the scan goes
    // on right after it.
    out.push_back({cps[i], colors.back(), sizes.back(), bold > 0});
  }
  return out;
}

// Spaces are where lines may break, and they get no quad. U+3000 is the ideographic space.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000; }

}  // namespace

TextureRef FontAtlasTexture(int atlas) {
  auto& all = Atlases();
  // Covers -1, the index of a label that has drawn no glyph yet.
  if (atlas < 0 || atlas >= static_cast<int>(all.size())) return nullptr;
  return all[static_cast<std::size_t>(atlas)]->texture;
}

void Text::SetText(const std::string& t) { text = t; }

// The text as shown, without its tags; lays out first if something changed.
std::string Text::GetParsedText() {
  std::string out;
  for (const auto& c : textInfo().characterInfo) Encode(c.character, out);
  return out;
}

int Text::visibleCharacterCount() {
  const int n = textInfo().characterCount;
  // A negative limit means no limit.
  return maxVisibleCharacters < 0 ? n : std::min(n, maxVisibleCharacters);
}

// A snapshot compared with the one from the last build. A new input read by Rebuild must be added
// here too, or changing it leaves the old layout in place. The draw colour is not part of it,
// because BuildGeometry applies that on each call.
Text::Key Text::CurrentKey() const {
  Key k;
  k.text = text;
  k.font = font;
  k.fontSize = fontSize;
  k.lineSpacing = lineSpacing;
  Canvas* c = canvas();
  k.pixelScale = c ? c->scaleFactor() : 1.0f;
  k.h = horizontalAlignment;
  k.v = verticalAlignment;
  k.maxVisible = maxVisibleCharacters;
  k.wrap = wrapping;
  k.rich = richText;
  auto* rt = rectTransform();
  k.size = rt ? rt->size() : Vec2(0.0f);
  return k;
}

bool Text::Dirty() const { return !(built_ == CurrentKey()); }

// The reference is to the cached layout, whose contents the next rebuild replaces, edits to the
// vertices included.
TextInfo& Text::textInfo() {
  if (Dirty()) Rebuild();
  return info_;
}

void Text::ForceMeshUpdate() { Rebuild(); }

// Publishes vertices a caller has edited in textInfo(); until then drawing uses the previous copy.
// Uvs and colours need no such step, as they are read from info_ directly.
void Text::UpdateVertexData() { drawn_ = info_.vertices; }

void Text::Rebuild() {
  // Stored first, so even the early return without a font counts as built and is not repeated on
  // each query.
  built_ = CurrentKey();
  info_ = TextInfo{};
  drawn_.clear();
  atlas_ = -1;
  std::vector<StyledChar> chars = Style(Decode(text), richText, fontSize);
  info_.characterCount = static_cast<int>(chars.size());
  info_.characterInfo.resize(chars.size());
  FontFace* regular = FaceFor(font);
  // DejaVuSans looks for DejaVuSans-Bold; a name already containing -Bold serves as its own bold
  // face.
  FontFace* boldFace = FaceFor(font.find("-Bold") == std::string::npos ? font + "-Bold" : font);
  if (!regular) {
    // Without a font the characters are still listed, so GetParsedText and the count work; atlas_
    // stays -1 and nothing is drawn.
    for (std::size_t i = 0; i < chars.size(); ++i) {
      info_.characterInfo[i].character = chars[i].cp;
      info_.characterInfo[i].index = static_cast<int>(i);
    }
    return;
  }
  auto faceOf = [&](const StyledChar& c) { return c.bold && boldFace ? boldFace : regular; };
  auto scaleOf = [&](const StyledChar& c) { return stbtt_ScaleForMappingEmToPixels(&faceOf(c)->info, c.size); };
  auto advance = [&](std::size_t i) {
    const StyledChar& c = chars[i];
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&faceOf(c)->info, static_cast<int>(c.cp), &adv, &lsb);
    float a = adv * scaleOf(c);
    // Kerning pairs exist only within one font, so it is skipped where the face changes.
    if (i + 1 < chars.size() && faceOf(chars[i + 1]) == faceOf(c))
      a += stbtt_GetCodepointKernAdvance(&faceOf(c)->info, static_cast<int>(c.cp), static_cast<int>(chars[i + 1].cp)) * scaleOf(c);
    return a;
  };

  auto* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect(0, 0, 0, 0);
  // An infinite width turns wrapping off, also for a rectangle without width.
  const float maxWidth = wrapping && r.width > 0 ? r.width : kInfinity;

  // Lines as [begin, end) ranges of characters; a break at a space drops the space from the width.
  struct Line { std::size_t begin, end; float width; float height; float ascent; };
  std::vector<Line> lines;
  std::vector<float> adv(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) adv[i] = chars[i].cp == '\n' ? 0 : advance(i);
  std::size_t start = 0;
  // The comparison includes the end, so an empty text still gets one line of the base height.
  while (start <= chars.size()) {
    float w = 0;
    std::size_t i = start, lastSpace = std::string::npos;
    bool hard = false;
    for (; i < chars.size(); ++i) {
      if (chars[i].cp == '\n') { hard = true; break; }
      if (IsSpace(chars[i].cp)) lastSpace = i;
      // Spaces may hang over the edge without causing a break. Requiring i > start puts at least
      // one character on every line; without it a rectangle narrower than a glyph would loop
      // forever.
      if (w + adv[i] > maxWidth && i > start && !IsSpace(chars[i].cp)) break;
      w += adv[i];
    }
    std::size_t end = i, next = i;
    if (hard) {
      next = i + 1;
    } else if (i < chars.size()) {
      // Goes back to the last space, or splits the word if there is none. With five characters of
      // 10 units in "ab cd" and a width of 40, the break is noticed at 'd', the line ends after
      // "ab" and the next starts at 'c'.
      if (lastSpace != std::string::npos && lastSpace > start) { end = lastSpace; next = lastSpace + 1; }
    }
    float lw = 0;
    // Trailing spaces do not count towards the width, so centred and right-aligned lines are
    // placed by their visible text.
    std::size_t trim = end;
    while (trim > start && IsSpace(chars[trim - 1].cp)) --trim;
    for (std::size_t k = start; k < trim; ++k) lw += adv[k];
    // Line height from the largest size on the line (the base size for an empty line).
    float size = fontSize;
    for (std::size_t k = start; k < end; ++k) size = std::max(size, chars[k].size);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&regular->info, &asc, &desc, &gap);
    const float s = stbtt_ScaleForMappingEmToPixels(&regular->info, size);
    // The descent is negative in stb_truetype, so subtracting it adds: ascent 1900, descent -480
    // and gap 0 make 2380 font units.
    lines.push_back({start, end, lw, (asc - desc + gap) * s * lineSpacing, asc * s});
    // Characters between end and next (the break's space or newline) belong to this line.
    for (std::size_t k = end; k < next && k < chars.size(); ++k) lines.back().end = k + 1;
    if (next >= chars.size()) {
      if (!hard) break;
      if (next == chars.size()) {  // a trailing newline starts an empty line
        lines.push_back({next, next, 0, lines.back().height, lines.back().ascent});
        break;
      }
    }
    start = next;
  }

  float total = 0, widest = 0;
  for (auto& l : lines) {
    total += l.height;
    widest = std::max(widest, l.width);
  }
  info_.lineCount = static_cast<int>(lines.size());
  info_.preferredSize = Vec2(widest, total);

  // The y axis points up and lines are stacked downwards from top. In a rectangle of -50..50, a
  // middle-aligned block 40 high starts at -50 + 140 / 2 = 20.
  float top = r.YMax();
  if (verticalAlignment == Middle) top = r.YMin() + (r.height + total) * 0.5f;
  else if (verticalAlignment == Bottom) top = r.YMin() + total;

  // Baking at screen pixels keeps glyphs sharp: size 24 at a canvas scale of 1.5 uses the 36 pixel
  // atlas. Outside 6..256 the glyphs are baked at the limit and scaled.
  const int px = std::clamp(static_cast<int>(std::lround(fontSize * built_.pixelScale)), 6, 256);
  const int visible = maxVisibleCharacters < 0 ? info_.characterCount : maxVisibleCharacters;
  float y = top;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float baseline = y - l.ascent;
    float x = r.XMin();
    if (horizontalAlignment == Center) x = r.XMin() + (r.width - l.width) * 0.5f;
    else if (horizontalAlignment == Right) x = r.XMax() - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const StyledChar& c = chars[i];
      CharacterInfo& ci = info_.characterInfo[i];
      ci.character = c.cp;
      ci.index = static_cast<int>(i);
      ci.lineNumber = static_cast<int>(li);
      ci.baseLine = baseline;
      ci.origin = x;
      ci.color = c.color;
      // For a character without a quad this is only where the next quad will start.
      ci.vertexIndex = static_cast<int>(info_.vertices.size());
      FontFace* f = faceOf(c);
      const float s = scaleOf(c);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!IsSpace(c.cp)) stbtt_GetCodepointBitmapBox(&f->info, static_cast<int>(c.cp), s, s, &x0, &y0, &x1, &y1);
      // The glyph box has y pointing down from the baseline. With y0 -20 and y1 5 around a
      // baseline of 100, the glyph spans 95 to 120.
      ci.bottomLeft = Vec2(x + x0, baseline - y1);
      ci.topRight = Vec2(x + x1, baseline - y0);
      // Only characters with ink get a quad, so a label of spaces needs no atlas.
      if (!IsSpace(c.cp) && x1 > x0 && y1 > y0) {
        // The atlas is baked at the label's pixel size; sizes set by tags share it, scaled.
        if (atlas_ < 0) atlas_ = AtlasFor(px);
        Atlas& a = *Atlases()[static_cast<std::size_t>(atlas_)];
        // The box at the atlas's pixel size, mapped back to local units.
        const float ps = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(px));
        int bx0, by0, bx1, by1;
        stbtt_GetCodepointBitmapBox(&f->info, static_cast<int>(c.cp), ps, ps, &bx0, &by0, &bx1, &by1);
        // Local units per atlas pixel: size 24 baked at 36 gives 2/3, so a box 18 pixels wide
        // covers 12 units. The quad uses the baked box, because the box rounded at local size
        // would not match the pixels in the atlas.
        const float k = s / ps;
        ci.bottomLeft = Vec2(x + bx0 * k, baseline - by1 * k);
        ci.topRight = Vec2(x + bx1 * k, baseline - by0 * k);
        const GlyphSlot& g = a.Get(f, c.cp);
        // Corners run bottom-left, top-left, top-right, bottom-right; uvs and colours are appended
        // in the same order and number, so one index serves all three.
        info_.vertices.insert(info_.vertices.end(), {Vec3(ci.bottomLeft, 0), Vec3(ci.bottomLeft.x, ci.topRight.y, 0),
                                                     Vec3(ci.topRight, 0), Vec3(ci.topRight.x, ci.bottomLeft.y, 0)});
        info_.uvs.insert(info_.uvs.end(), {g.uvMin, Vec2(g.uvMin.x, g.uvMax.y), g.uvMax, Vec2(g.uvMax.x, g.uvMin.y)});
        info_.colors.insert(info_.colors.end(), 4, c.color);
        // Characters past the limit keep their quad and place and are merely skipped in drawing,
        // so revealing text step by step does not shift it.
        ci.isVisible = static_cast<int>(i) < visible;
      }
      x += adv[i];
      ci.xAdvance = x;
    }
    y -= l.height;
  }
  drawn_ = info_.vertices;
}

void Text::BuildGeometry(std::vector<UIVertex>& out) const {
  // Drawing is const to callers, but may have to bring the cached layout up to date.
  Text& self = const_cast<Text&>(*this);
  // Must come before atlas_ is read, since a rebuild resets and reassigns it.
  self.textInfo();
  if (atlas_ < 0) return;
  const Color base = drawColor();
  const Atlas& a = *Atlases()[static_cast<std::size_t>(atlas_)];
  for (const CharacterInfo& c : info_.characterInfo) {
    if (!c.isVisible) continue;
    const auto v = static_cast<std::size_t>(c.vertexIndex);
    // A caller may have published a shorter vertex list; quads that are not complete in it are
    // skipped.
    if (v + 4 > drawn_.size()) continue;
    for (std::size_t k = 0; k < 4; ++k) {
      const Vec2 uv = info_.uvs[v + k];
      // Tag colours multiply the label's colour, so untagged text, stored as white, takes the
      // label's colour unchanged.
      out.push_back({drawn_[v + k], Vec2(uv.x, a.TextureV(uv.y)), info_.colors[v + k] * base});
    }
  }
}

TWK_COMPONENT(Text) {
  t.field("color", &Text::color);
  t.field("raycastTarget", &Text::raycastTarget);
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("fontSize", &Text::fontSize);
  t.field("horizontalAlignment", &Text::horizontalAlignment);
  t.field("verticalAlignment", &Text::verticalAlignment);
  t.field("wrapping", &Text::wrapping);
  t.field("richText", &Text::richText);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("maxVisibleCharacters", &Text::maxVisibleCharacters);
  t.method("SetText", &Text::SetText);
  t.method("ForceMeshUpdate", &Text::ForceMeshUpdate);
}

}  // namespace eng
