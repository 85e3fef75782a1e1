/*
 * Turns relative resource paths into files under one root folder and reads text, listings and
 * images from there; it also encodes pictures to PNG. Resolve is the common gate: the reading
 * calls go through it and give an empty result when it refuses a path. LoadImage builds on
 * ReadText and decodes from memory. WritePng stands apart from the root and takes the full path it
 * is given.
 */
#include "engine/platform/resources.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Guards g_root. Root returns a copy, so callers never hold a reference that SetRoot could change
// under them.
std::mutex g_rootMutex;
std::string g_root;

// Checks the text alone, component by component: "a/../b" is refused, while "a..b" passes because
// the dots are not a whole component. A NUL is refused because system calls would end the path
// there.
bool IsSafeRelative(const std::string& p) {
  if (!p.empty() && p[0] == '/') return false;
  if (p.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound includes p.size() so that the empty part after a trailing slash is a valid position;
  // the last step sets start to size + 1 and ends the loop.
  while (start <= p.size()) {
    const std::size_t end = std::min(p.find('/', start), p.size());
    if (p.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

void Assets::SetRoot(const std::string& dir) {
  std::lock_guard lock(g_rootMutex);
  g_root = dir;
}

std::string Assets::Root() {
  std::lock_guard lock(g_rootMutex);
  return g_root.empty() ? std::string(TWK_DEFAULT_ASSETS_DIR) : g_root;
}

std::optional<std::string> Assets::Resolve(const std::string& relativePath) {
  if (!IsSafeRelative(relativePath)) {
    log::Error("assets: rejected resource path \"{}\" (absolute or with \"..\")", relativePath);
    return std::nullopt;
  }
  // Joining an empty path would add a trailing separator to the root.
  if (relativePath.empty()) return Root();
  // Joining an absolute path would discard the root entirely, which is why IsSafeRelative refuses
  // a leading slash.
  return (fs::path(Root()) / relativePath).string();
}

std::optional<std::string> Assets::ReadText(const std::string& relativePath) {
  const auto full = Resolve(relativePath);
  if (!full) return std::nullopt;
  return ReadFile(*full);
}

bool Assets::Exists(const std::string& relativePath) {
  const auto full = Resolve(relativePath);
  std::error_code ec;
  // The path is used only if it resolved. The error code form reports a failed lookup as false
  // instead of throwing.
  return full && fs::exists(*full, ec);
}

std::vector<std::string> Assets::ListDir(const std::string& relativePath) {
  std::vector<std::string> names;
  const auto full = Resolve(relativePath);
  if (!full) return names;
  std::error_code ec;
  // Both the constructor and increment report through ec, so an error part way ends the loop and
  // the names gathered so far are returned.
  for (fs::directory_iterator it(*full, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Image> Assets::LoadImage(const std::string& relativePath) {
  const auto bytes = ReadText(relativePath);
  if (!bytes) {
    log::Error("assets: cannot read image \"{}\"", relativePath);
    return std::nullopt;
  }
  // stb_image takes the length as an int, so a larger size must be stopped before the cast below.
  if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    log::Error("assets: image \"{}\" is too large", relativePath);
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // does not describe the pixels returned.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!pixels) {
    log::Error("assets: cannot decode image \"{}\": {}", relativePath, stbi_failure_reason());
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  // The pixels belong to stb_image, so they are copied out before being freed.
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return img;
}

// The buffer must match the size exactly: a 2 by 3 picture needs 24 bytes. Positive dimensions are
// checked first because a negative one would turn huge in the unsigned product.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::Error("png {}: {}x{} does not match {} bytes of RGBA", path, width, height, rgba.size());
    return false;
  }
  std::string out;
  // The encoder may deliver its output in several pieces, so each is appended. The lambda captures
  // nothing, as it must convert to a plain function pointer; the string travels through ctx.
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) {
    log::Error("png {}: cannot encode", path);
    return false;
  }
  // The file is touched only after the whole picture is encoded, so a failed encoding leaves an
  // existing file as it was.
  return WriteFileAtomic(path, out);
}

}  // namespace eng
