#pragma once
// Read-only resources by path under the assets folder. Paths come from data, so only
// relative paths without ".." components are accepted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

class Assets {
 public:
  // The runner's --assets; empty returns to the built-in default (the source tree's assets/).
  static void SetRoot(const std::string& dir);
  static std::string Root();

  // The full path of a resource, or nothing (with a log line) when the path is absolute,
  // holds a ".." component or a NUL. The empty path is the root itself.
  static std::optional<std::string> Resolve(const std::string& relativePath);

  static std::optional<std::string> ReadText(const std::string& relativePath);
  // True for an existing file or folder.
  static bool Exists(const std::string& relativePath);
  // Names of the entries of a folder, sorted; empty when it is missing.
  static std::vector<std::string> ListDir(const std::string& relativePath);
  // Any format stb_image reads (PNG, JPEG, TGA, BMP, ...), converted to RGBA.
  static std::optional<Image> LoadImage(const std::string& relativePath);
};

// Writes an RGBA picture (top row first) as a PNG file, atomically. False on failure.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace eng
