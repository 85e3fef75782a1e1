/*
 * Loads pictures by path, sharing one copy among all users, and reads and writes single pixels on
 * the CPU. Load looks first among the strongly held pictures, then among weak references to ones
 * still in use elsewhere, and only then reads the image; the last two routes put the picture among
 * the held ones. Clearing the held set therefore frees just the pictures nobody else owns.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"

#include <algorithm>
#include <map>

namespace eng {

Texture::Texture(int w, int h, TextureFormat f) : width(std::max(0, w)), height(std::max(0, h)), format(f) {
  // Sized from the clamped members, so a negative side gives no pixels; 4 by 2 takes 32 zero bytes
  // as RGBA8, 8 as R8.
  pixels.assign(static_cast<std::size_t>(width) * height * (f == TextureFormat::RGBA8 ? 4 : 1), 0);
}

namespace {
// Pictures stay shared while anything holds them; those asked for by path are also held here
// until the scene changes, so a picture drawn every frame (an interface sprite) is read once.
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  return cache;
}
std::map<std::string, std::shared_ptr<Texture>>& Held() {
  static std::map<std::string, std::shared_ptr<Texture>> held;
  return held;
}
}  // namespace

void Texture::ReleaseHeld() { Held().clear(); }

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto h = Held().find(path); h != Held().end()) return h->second;
  if (auto it = cache.find(path); it != cache.end())
    if (auto t = it->second.lock()) {
      Held()[path] = t;
      return t;
    }
  auto img = Assets::LoadImage(path);
  // A failure is not cached: the next call for this path reads and logs again.
  if (!img) {
    log::Error("texture '{}' cannot be read", path);
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = path;
  t->width = img->width;
  t->height = img->height;
  t->pixels = std::move(img->rgba);
  cache[path] = t;
  Held()[path] = t;
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::size_t i = static_cast<std::size_t>(y) * width + x;
  if (format == TextureFormat::R8) return {1, 1, 1, pixels[i] / 255.0f};
  const std::uint8_t* p = &pixels[i * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Leaves the version alone, so call MarkChanged after a batch of edits to have them uploaded.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const std::size_t i = static_cast<std::size_t>(y) * width + x;
  if (format == TextureFormat::R8) {
    pixels[i] = b(c.a);
  } else {
    std::uint8_t* p = &pixels[i * 4];
    p[0] = b(c.r), p[1] = b(c.g), p[2] = b(c.b), p[3] = b(c.a);
  }
}

}  // namespace eng
