/*
 * Gives each test its own temporary folders, a headless runtime, scripted input, captured log
 * lines and a way to run shell commands. SetUp points the engine's assets and data at the test's
 * folders; Start then builds the runtime, which Frames ticks. The Queue methods only add events to
 * the runtime's input script, so they take effect in a later Frames call. Start has to come before
 * both, since they use the runtime without checking for it.
 */
#include "support/fixture.h"

#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace twk::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  // The process id keeps parallel test processes apart and the counter keeps folders within one
  // process apart: process 4321 gets twk-test-4321-0, then twk-test-4321-1.
  path_ = base / ("twk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so leftovers under the same name are removed first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code the removal does not throw on a file system error, which would end the
  // program from a destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string TempDir::Read(const std::string& relative) const {
  // A missing file reads as an empty string, the same as an empty file.
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void ResetProcessState() { eng::StaticRegistry::Get().ResetAll(); }

void RuntimeTest::SetUp() {
  ResetProcessState();
  eng::Assets::SetRoot(assets.str());
  eng::DataFolder::Set(data.str());
  eng::Prefs::Reload();
}

void RuntimeTest::TearDown() {
  // The runtime goes first, while the folders and static state it ran with are still in place.
  rt.reset();
  eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  ResetProcessState();
}

eng::Runtime& RuntimeTest::Start(bool withModules) {
  eng::RuntimeOptions o;
  o.headless = true;
  o.makeModules = withModules;
  // A second Start builds the new runtime before the old one is destroyed; references to the old
  // one are then invalid.
  rt = std::make_unique<eng::Runtime>(o);
  return *rt;
}

void RuntimeTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) rt->Tick(dt);
}

void RuntimeTest::CopyShippedAssets(std::initializer_list<const char*> folders) {
  namespace fs = std::filesystem;
  const fs::path shipped(TWK_DEFAULT_ASSETS_DIR);
  // A folder the test already has is skipped whole, not merged: after Write("anim/x.json"), asking
  // for "anim" copies nothing.
  for (const char* folder : folders)
    if (fs::exists(shipped / folder) && !fs::exists(assets.path() / folder))
      fs::copy(shipped / folder, assets.path() / folder, fs::copy_options::recursive);
}

namespace {
// An event for the frame the next Tick runs.
eng::InputEvent NextFrameEvent(const eng::Runtime& rt, eng::InputEvent::Kind kind, const std::string& name) {
  eng::InputEvent e;
  e.kind = kind;
  // The frame is fixed when the event is queued, so events queued with no Frames call between them
  // land in the same frame.
  e.frame = rt.frameCount();
  e.name = name;
  return e;
}
}  // namespace

void RuntimeTest::QueueButton(const std::string& action, bool down, std::int64_t frame) {
  eng::InputEvent e = NextFrameEvent(*rt, eng::InputEvent::Kind::Button, action);
  // A negative frame keeps the next one.
  if (frame >= 0) e.frame = frame;
  e.down = down;
  rt->inputScript().Add(e);
}

void RuntimeTest::QueueKey(const std::string& key, bool down) {
  eng::InputEvent e = NextFrameEvent(*rt, eng::InputEvent::Kind::Key, key);
  e.down = down;
  rt->inputScript().Add(e);
}

void RuntimeTest::QueueAxis(const std::string& axis, float value) {
  eng::InputEvent e = NextFrameEvent(*rt, eng::InputEvent::Kind::Axis, axis);
  e.value = value;
  rt->inputScript().Add(e);
}

void RuntimeTest::QueuePointer(const std::string& phase, float x, float y) {
  eng::InputEvent e = NextFrameEvent(*rt, eng::InputEvent::Kind::Pointer, phase);
  e.x = x;
  e.y = y;
  rt->inputScript().Add(e);
}

void RuntimeTest::QueueTilt(float value) {
  eng::InputEvent e = NextFrameEvent(*rt, eng::InputEvent::Kind::Tilt, "");
  e.value = value;
  rt->inputScript().Add(e);
}

namespace {
std::mutex g_logMutex;
// The sink is a plain function with no object to write to, so all captures share this buffer; it
// is emptied when a capture starts, not when it ends.
std::vector<std::string> g_lines;
void Sink(eng::log::Level, std::string_view line) {
  std::lock_guard lock(g_logMutex);
  g_lines.emplace_back(line);
}
}  // namespace

LogCapture::LogCapture() {
  g_lines.clear();
  eng::log::SetSink(&Sink);
}
LogCapture::~LogCapture() { eng::log::SetSink(nullptr); }
const std::vector<std::string>& LogCapture::lines() const { return g_lines; }
bool LogCapture::Contains(const std::string& needle) const {
  for (auto& l : g_lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  // An exit with 3 gives 3; a shell ended by a signal has no exit code and gives -1. Only standard
  // output is collected.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace twk::test
