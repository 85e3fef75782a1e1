/*
 * Answers questions about the machine from the operating system, the environment and OpenGL, and
 * hands web links to the desktop. The queries keep no state and fall back to a fixed answer when a
 * source gives nothing. OpenLink is the exception: it filters the link and then, depending on the
 * headless flag, either records it in a shared list or starts a separate process.
 */
#include "engine/platform/system.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sched.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace eng {
namespace {
// The flag is atomic and read without a lock; the list of links has its own mutex because it may
// be appended to and copied from different threads.
std::atomic<bool> g_headless{false};
std::mutex g_linksMutex;
std::vector<std::string> g_links;

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "fr_FR.UTF-8@euro" -> "fr"; "C", "POSIX" and anything not 2-3 letters -> "en".
std::string CodeOf(std::string_view locale) {
  const std::size_t end = locale.find_first_of("_.@-");
  // Without a separator, end is npos and the whole text is taken. "C.UTF-8" is cut to "c", which
  // is too short and becomes "en".
  std::string code = LowerAscii(locale.substr(0, end));
  if (code.size() < 2 || code.size() > 3) return "en";
  for (char c : code) {
    if (c < 'a' || c > 'z') return "en";
  }
  return code;
}

bool IsWebLink(const std::string& url) {
  const std::string lower = LowerAscii(url.substr(0, 8));
  const std::size_t prefix = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
  if (prefix == 0 || url.size() == prefix) return false;
  // Controls and spaces are never part of a link; reject rather than hand them on.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// The outcome of xdg-open is not reported back, so a true result from OpenLink means accepted, not
// shown.
void Launch(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  // Double fork: the browser launcher is reparented to init, so no zombie is left behind
  // and we wait only for the short-lived middle process.
  const pid_t child = ::fork();
  if (child < 0) {
    log::Error("open link: fork failed");
    return;
  }
  if (child == 0) {
    // Both child processes leave through _exit, which skips the exit handlers and buffered output
    // they inherited from the game.
    if (::fork() == 0) {
      ::execvp(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  // A signal can interrupt the wait; retrying makes sure the middle process is collected.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}
}  // namespace

int System::ProcessorCount() {
  // The affinity mask counts only the processors this process may use: pinned to 2 of 8, it gives
  // 2. The fallback can report 0 when the number is unknown, hence the final 1.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

std::string System::SystemLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset, but the first non-empty one settles the answer: LC_ALL=C
    // gives "en" even when LANG is "fr_FR.UTF-8".
    if (!v || !*v) continue;
    std::string_view value(v);
    // LANGUAGE may be a list in order of preference, so "fr:de" is cut to "fr".
    if (std::string_view(name) == "LANGUAGE") value = value.substr(0, value.find(':'));
    return CodeOf(value);
  }
  return "en";
}

std::string System::LanguageName(std::string_view code) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"en", "english"}, {"fr", "french"},     {"es", "spanish"}, {"ru", "russian"},
      {"pt", "portuguese"}, {"nl", "dutch"},   {"it", "italian"}, {"pl", "polish"},
      {"de", "german"},  {"el", "greek"},      {"id", "indonesian"},
      {"tr", "turkish"},
  };
  // Upper case is accepted, so "FR" also finds "french".
  const std::string lower = LowerAscii(code);
  for (const auto& [c, name] : kNames) {
    if (lower == c) return std::string(name);
  }
  return "english";
}

bool System::OpenLink(const std::string& url) {
  if (!IsWebLink(url)) {
    log::Warn("open link: refused {:?} (only http and https links are opened)", url);
    return false;
  }
  // The link was already checked above, so headless runs refuse the same links as real ones.
  if (g_headless.load()) {
    std::lock_guard lock(g_linksMutex);
    g_links.push_back(url);
    log::Info("open link (headless, not opened): {}", url);
    return true;
  }
  Launch(url);
  return true;
}

// Affects later OpenLink calls only; links already recorded stay until ClearOpenedLinks.
void System::SetHeadless(bool headless) { g_headless.store(headless); }

bool System::IsHeadless() { return g_headless.load(); }

std::vector<std::string> System::OpenedLinks() {
  std::lock_guard lock(g_linksMutex);
  return g_links;
}

void System::ClearOpenedLinks() {
  std::lock_guard lock(g_linksMutex);
  g_links.clear();
}

// TWK_VERSION is a macro, so the text is fixed when this is compiled.
std::string System::AppVersion() { return TWK_VERSION; }

std::string System::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

namespace {
// The current context belongs to a thread, so a call from a thread other than the drawing one
// gives "none". glGetString can return null, which must not reach the string constructor.
std::string GlString(GLenum name) {
  // Asking GL without a current context is undefined; headless there is none.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GL_GetCurrentContext()) return "none";
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? std::string(s) : std::string("none");
}
}  // namespace

std::string System::GraphicsApiName() {
  const std::string version = GlString(GL_VERSION);
  // "none" is passed through bare, so callers can compare against it without the "OpenGL " prefix.
  return version == "none" ? version : "OpenGL " + version;
}

std::string System::GraphicsDeviceName() { return GlString(GL_RENDERER); }

}  // namespace eng
