/*
 * Writes log lines to stderr or a sink, and also to a file when one is set, with one mutex
 * guarding the output and both settings.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace eng::log {
namespace {
std::mutex g_mutex;
std::FILE* g_file = nullptr;
Sink g_sink = nullptr;

const char* Prefix(Level level) {
  switch (level) {
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Write(Level level, std::string_view line) {
  std::lock_guard lock(g_mutex);
  if (g_sink) {
    // Runs with the mutex held, so a sink must not log or change the log settings itself.
    g_sink(level, line);
  } else {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  }
  if (g_file) {
    std::fprintf(g_file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(g_file);
  }
}

bool SetFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  // Closed before the new open, so a failed open leaves no file set.
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
  if (path.empty()) return true;
  g_file = std::fopen(path.c_str(), "a");
  return g_file != nullptr;
}

void SetSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = sink;
}

}  // namespace eng::log
