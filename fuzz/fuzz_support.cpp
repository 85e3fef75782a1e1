/*
 * Prepares the process for a fuzz target; the work sits in a static's initializer, so repeated
 * calls cost almost nothing.
 */
#include "fuzz_support.h"

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/resources.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace twk::fuzz {

void Setup() {
  static const bool done = [] {
    eng::log::SetSink([](eng::log::Level, std::string_view) {});
    // The process id keeps fuzzers running side by side in separate folders.
    const auto dir = std::filesystem::temp_directory_path() / ("twk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::DataFolder::Set(dir.string());
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    return true;
  }();
  (void)done;
}

}  // namespace twk::fuzz
