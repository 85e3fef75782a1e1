#pragma once
// The persistent data folder and whole-file access. Saves and settings live here; a
// replace is atomic so a crash or a full disk never leaves a half-written file.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DataFolder {
 public:
  // The runner's --data-dir; empty returns to the default.
  static void Set(const std::string& path);
  // The folder, created with its parents when missing: the one Set gave, else
  // $XDG_DATA_HOME/tumblewick (absolute values only), else ~/.local/share/tumblewick.
  static std::string Get();
  // Get() joined with a file name.
  static std::string PathOf(std::string_view name);
};

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::string& path);

// Replaces the file with `bytes`: a temporary file in the same folder is written, flushed
// and fsynced, renamed over the target, then the folder is fsynced. On failure the old file
// is untouched, the temporary is removed and false is returned after a log line.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Renames a file out of the way to "<path>.<suffix>-<local YYYYMMDD-HHMMSS>", with "-2",
// "-3", ... appended when that name is taken; an existing file is never replaced.
// Returns the new name, or nothing (with a log line) when the rename fails.
std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix);

bool FileExists(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool DeleteFile(const std::string& path);

}  // namespace eng
