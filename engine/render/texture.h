#pragma once
// Pictures for materials and 2D drawing. Pixels live on the CPU; the renderer uploads a texture
// again whenever its version changes.
#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TextureFormat {
  RGBA8,  // four bytes a pixel
  R8,     // one byte a pixel, drawn as white with that alpha (glyph coverage of font atlases)
};

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

  std::string name;
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  std::vector<std::uint8_t> pixels;  // top row first
  bool linearFilter = true;
  bool repeat = true;

  // A picture under the assets folder, read once and shared; null (with a log line) when it
  // cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // Lets go of the pictures Load holds (at a scene change); those still in use stay shared.
  static void ReleaseHeld();

  Color GetPixel(int x, int y) const;  // (0, 0) is the top-left pixel; outside: clear
  void SetPixel(int x, int y, const Color& c);
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

 private:
  std::uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace eng
