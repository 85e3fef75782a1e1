// The translation reader: every text it keeps must be valid UTF-8.
#include "engine/platform/utf8.h"
#include "fuzz_support.h"
#include "game/core/language_manager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  LanguageManager::lang.clear();
  LanguageManager::ReadText(twk::fuzz::Text(data, size), "Languages/fuzz");
  for (const auto& [key, value] : LanguageManager::lang)
    if (eng::FirstInvalidUtf8(key) != std::string::npos || eng::FirstInvalidUtf8(value) != std::string::npos) std::abort();
  return 0;
}
