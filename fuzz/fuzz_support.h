#pragma once
// Shared by the fuzz targets: quiet logs, a data folder of their own, the input as text.
#include <cstddef>
#include <cstdint>
#include <string>

namespace twk::fuzz {

// Once per process: logs off (a fuzzer runs millions of inputs), the data folder in a fresh
// temporary folder, the shipped assets as the assets folder.
void Setup();

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace twk::fuzz
