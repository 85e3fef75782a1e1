#pragma once
// Plain log lines to stderr and, when a log file is set, to that file too.
// Diagnostics only: nothing in the game depends on what is logged.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view line);
// Also append every line to this file (empty: stop). Returns false when it cannot be opened.
bool SetFile(const std::string& path);
// Tests capture lines; a null sink restores stderr.
using Sink = void (*)(Level, std::string_view);
void SetSink(Sink sink);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) { Write(Level::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace eng::log
