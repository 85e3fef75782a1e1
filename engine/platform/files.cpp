/*
 * Locates the data folder and reads, replaces, sets aside and deletes whole files with POSIX
 * calls. New names are claimed by calls that fail when the name exists, not by checking first, so
 * two processes cannot both take one. Writing, copying and cleanup first follow symbolic links to
 * the real file, and temporaries lie beside it. Cleanup parses the temporary names that writing
 * builds, so the two must change together.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/clock.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Guards g_folderOverride, which is read and replaced from whichever threads call Get and Set.
std::mutex g_folderMutex;
std::string g_folderOverride;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
  return {};
}

std::string DefaultFolder() {
  // Relative values are invalid by the XDG rules and are ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return (fs::path(xdg) / "tumblewick").string();
  const std::string home = HomeDir();
  if (!home.empty()) return (fs::path(home) / ".local" / "share" / "tumblewick").string();
  log::Warn("data folder: no HOME; using ./tumblewick-data");
  return "tumblewick-data";
}

std::string ErrnoText(int err) { return std::strerror(err); }

// A write may take only part of the bytes, so this goes on from where it stopped. On false, errno
// still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A bare name such as "save.dat" has an empty parent; "." gives callers a folder they can open.
std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string LocalStamp() {
  const LocalTime t = Clock::NowLocal();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// rename that fails with EEXIST instead of replacing an existing target.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  // These two errors mean the kernel or filesystem lacks the flag, so the link below is tried.
  // Others, EEXIST included, are the final answer.
  if (err != EINVAL && err != ENOSYS) return false;
#endif
  // Filesystems without the flag: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) {
    err = errno;
    return false;
  }
  // Both names exist for a moment. If the old one cannot be removed, the new one is taken back and
  // the file stays where it was.
  if (::unlink(from.c_str()) != 0) {
    err = errno;
    ::unlink(to.c_str());
    return false;
  }
  return true;
}
}  // namespace

void DataFolder::Set(const std::string& path) {
  std::lock_guard lock(g_folderMutex);
  g_folderOverride = path;
}

std::string DataFolder::Get() {
  std::string folder;
  {
    // Held only for the copy, so the disk work below runs without the lock.
    std::lock_guard lock(g_folderMutex);
    folder = g_folderOverride;
  }
  if (folder.empty()) folder = DefaultFolder();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    // The path is returned even after this failure; callers find out when they open a file in it.
    if (ec) log::Error("data folder: cannot create {}: {}", folder, ec.message());
  }
  return folder;
}

std::string DataFolder::PathOf(std::string_view name) {
  return (fs::path(Get()) / fs::path(name)).string();
}

std::optional<std::string> ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  // Asked of the open descriptor rather than the path, so the answer is about the very file that
  // gets read. A folder counts as unreadable.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    // Reading runs to the end of the file rather than to a size taken earlier, so growth in
    // between is included.
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes) {
  // Tells apart writes within this process, as the pid does between processes: process 4321 may
  // write ".save.json.tmp-4321-0", then "-1".
  static std::atomic<unsigned> counter{0};
  const std::string path = ResolveLinks(linkOrPath);
  const std::string folder = FolderOf(path);
  const std::string base = fs::path(path).filename().string();
  if (base.empty()) {
    log::Error("write {}: not a file name", path);
    return false;
  }

  // O_EXCL with our own unique name rather than mkstemp, so the new file gets the usual
  // 0666 & ~umask mode instead of 0600.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = (fs::path(folder) / ("." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++)))
               .string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A taken name may be a leftover of an earlier process with the same pid, so the next number
    // is tried. Other errors would only repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    log::Error("write {}: cannot create a temporary file: {}", path, ErrnoText(errno));
    return false;
  }

  // Takes the error as an argument because close and unlink may overwrite errno before it is
  // logged.
  auto fail = [&](const char* step, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    log::Error("write {}: {} failed: {}; the old file is kept", path, step, ErrnoText(err));
    return false;
  };

  if (!WriteAll(fd, bytes)) return fail("write", errno);
  // Must come before the rename; otherwise a power cut could leave the new name on a file whose
  // data never reached the disk.
  if (::fsync(fd) != 0) return fail("fsync", errno);
  const int closeResult = ::close(fd);
  // The descriptor is given up even when close reports an error, so `fail` must not close that
  // number again.
  fd = -1;
  if (closeResult != 0) return fail("close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);

  // The new content is in place; a failing folder fsync only weakens durability across a
  // power cut, so it is a warning, not a failed write.
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // EINVAL comes from filesystems that cannot fsync a folder and is not worth a warning.
  if (dfd < 0 || (::fsync(dfd) != 0 && errno != EINVAL)) {
    log::Warn("write {}: cannot fsync the folder {}: {}", path, folder, ErrnoText(errno));
  }
  if (dfd >= 0) ::close(dfd);
  return true;
}

std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix) {
  // Links are not resolved here: a symbolic link at `path` is itself renamed and its target stays.
  // With suffix "bad" the name is like "save.json.bad-20240506-070809", then the same with "-2".
  const std::string stem = path + "." + std::string(suffix) + "-" + LocalStamp();
  for (int n = 1; n < 10000; ++n) {
    const std::string target = n == 1 ? stem : stem + "-" + std::to_string(n);
    int err = 0;
    if (RenameNoReplace(path, target, err)) return target;
    if (err != EEXIST) {
      log::Error("cannot move {} aside to {}: {}", path, target, ErrnoText(err));
      return std::nullopt;
    }
  }
  log::Error("cannot move {} aside: every name is taken", path);
  return std::nullopt;
}

std::optional<std::string> CopyAside(const std::string& path, std::string_view suffix) {
  // The real file is what gets linked, not a symbolic link to it, but the new name is still built
  // from `path`.
  const std::string from = ResolveLinks(path);
  const std::string stem = path + "." + std::string(suffix) + "-" + LocalStamp();
  std::optional<std::string> bytes;  // read once, only when a link is not possible
  for (int n = 1; n < 10000; ++n) {
    const std::string target = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (!bytes) {
      // The hard link shares its data with the original. It keeps the old content because
      // WriteFileAtomic puts a new file at the path; writing in place would change both.
      if (::link(from.c_str(), target.c_str()) == 0) return target;
      const int err = errno;
      if (err == EEXIST) continue;
      // The listed errors mean a hard link is not possible here, so the bytes are copied instead.
      // Anything else ends the attempt.
      if (err != EPERM && err != EXDEV && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK) {
        log::Error("cannot keep a copy of {} as {}: {}", path, target, ErrnoText(err));
        return std::nullopt;
      }
      bytes = ReadFile(from);
      if (!bytes) {
        log::Error("cannot keep a copy of {}: it cannot be read", path);
        return std::nullopt;
      }
    }
    // O_EXCL keeps an existing file from being overwritten. When the name is taken, the next round
    // skips the link and reuses the bytes already read.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      log::Error("cannot keep a copy of {} as {}: {}", path, target, ErrnoText(errno));
      return std::nullopt;
    }
    const bool ok = WriteAll(fd, *bytes) && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
      ::unlink(target.c_str());
      log::Error("cannot keep a copy of {} as {}: {}", path, target, ErrnoText(ok ? errno : err));
      return std::nullopt;
    }
    return target;
  }
  log::Error("cannot keep a copy of {}: every name is taken", path);
  return std::nullopt;
}

PathKind KindOf(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::Other;
  }
  // stat fails on a link whose target is missing, while lstat sees the link itself. A loop of
  // links is reported the same way.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return PathKind::DanglingLink;
  return PathKind::Missing;
}

const char* DescribeKind(PathKind kind) {
  switch (kind) {
    case PathKind::Missing: return "missing";
    case PathKind::File: return "a file";
    case PathKind::Folder: return "a folder";
    case PathKind::DanglingLink: return "a link to nothing";
    case PathKind::Other: return "not a regular file";
  }
  return "";
}

std::string ResolveLinks(const std::string& path) {
  std::string p = path;
  // The limit ends the walk when links form a loop.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st{};
    // A missing path is returned as well, so writing through a dangling link creates the file it
    // points at.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) return p;
    // A relative target counts from the link's own folder: /a/save pointing to ../b/save gives
    // /a/../b/save.
    p = target.is_absolute() ? target.string() : (fs::path(FolderOf(p)) / target).string();
  }
  return path;  // a loop: the link itself is what gets replaced
}

int RemoveStaleTemporaries(const std::string& path) {
  const std::string real = ResolveLinks(path);
  const std::string prefix = "." + fs::path(real).filename().string() + ".tmp-";
  std::error_code ec;
  int removed = 0;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(FolderOf(real), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // Parsing stops at the second '-': "4321-0" gives 4321. Text without a number gives 0, which
    // counts as a writer that is gone.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 delivers nothing and only tests whether the process exists; ESRCH alone means it is
    // gone. This process's own files are spared here, as another thread may be writing one.
    const bool writerGone = pid <= 0 || (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    std::error_code tec;
    const auto written = fs::last_write_time(e.path(), tec);
    // Catches leftovers whose pid now belongs to another process. If the time cannot be read, the
    // file does not count as old.
    const bool old = !tec && now - written > std::chrono::hours(1);
    if ((writerGone || old) && ::unlink(e.path().c_str()) == 0) ++removed;
  }
  if (removed > 0) log::Info("removed {} temporary file(s) of {} left by an interrupted write", removed, path);
  return removed;
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  // unlink removes a symbolic link itself and leaves its target.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  log::Error("cannot delete {}: {}", path, ErrnoText(errno));
  return false;
}

}  // namespace eng
