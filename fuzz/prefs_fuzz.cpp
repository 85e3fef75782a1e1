// The preference reader: the check of prefs.json and, for a sound file, the typed reads.
#include "engine/platform/prefs.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  const std::string text = twk::fuzz::Text(data, size);
  // A damaged file is moved aside on reading; only sound ones go through the file, so the
  // folder does not fill with kept copies.
  if (!eng::Prefs::CheckText(text).empty()) return 0;
  std::ofstream(eng::Prefs::FilePath(), std::ios::binary | std::ios::trunc) << text;
  eng::Prefs::Reload();
  const auto parsed = nlohmann::json::parse(text);
  for (auto& [key, v] : parsed.items()) {
    (void)eng::Prefs::GetInt(key, 1);
    (void)eng::Prefs::GetFloat(key, 1);
    (void)eng::Prefs::GetString(key, "x");
  }
  return 0;
}
