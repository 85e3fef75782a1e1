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
// is untouched, the temporary is removed and false is returned after a log line. A symbolic
// link at the path is followed: the file it points at is replaced and the link stays.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Renames a file out of the way to "<path>.<suffix>-<local YYYYMMDD-HHMMSS>", with "-2",
// "-3", ... appended when that name is taken; an existing file is never replaced.
// Returns the new name, or nothing (with a log line) when the rename fails.
std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix);

// Keeps the file as it is now under "<path>.<suffix>-<time>" (the same names as MoveAside) while
// it stays at its path: a hard link, or a copy where links are not possible. Nothing, with a
// log line, when neither works.
std::optional<std::string> CopyAside(const std::string& path, std::string_view suffix);

// What is at a path, following symbolic links.
enum class PathKind { Missing, File, Folder, DanglingLink, Other /* a pipe, socket or device */ };
PathKind KindOf(const std::string& path);
// "a folder", "a link to nothing", "not a regular file" (for log lines).
const char* DescribeKind(PathKind kind);

// The file a path names once symbolic links are followed (the path itself when it is no link,
// or when the links form a loop). Writes go there, so a link the player made stays a link.
std::string ResolveLinks(const std::string& path);

// Removes temporaries of WriteFileAtomic for this path that a killed writer left behind: those
// of a process that is gone, or older than an hour. Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

bool FileExists(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool DeleteFile(const std::string& path);

}  // namespace eng
