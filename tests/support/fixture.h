#pragma once
// Shared test fixtures: a temporary folder for assets and data, and a headless runtime on it.
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace twk::test {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes text at a path relative to the folder, making its parents.
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// Puts every registered process-wide static back to its default (eng::StaticRegistry); each
// RuntimeTest runs it before and after its case, a test that plays a fresh process calls it.
void ResetProcessState();

// A headless runtime over a temporary assets folder that tests fill with scenes and templates.
// Process state is reset before the case and after the runtime is gone.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // For a case that plays a fresh process part way through.
  static void ResetProcessState() { ::twk::test::ResetProcessState(); }
  // Creates the runtime (after the test wrote its assets); modules on or off.
  eng::Runtime& Start(bool withModules = false);
  void Frames(int n, float dt = 1.0f / 60.0f);
  // Copies these folders of the shipped assets into `assets`, each where it exists and is not
  // there yet.
  void CopyShippedAssets(std::initializer_list<const char*> folders);

  // Scripted input for the frame the next Tick runs (a button also for a given frame).
  void QueueButton(const std::string& action, bool down, std::int64_t frame = -1);
  void QueueKey(const std::string& key, bool down);
  void QueueAxis(const std::string& axis, float value);
  void QueuePointer(const std::string& phase, float x, float y);
  void QueueTilt(float value);

  TempDir assets;
  TempDir data;
  std::unique_ptr<eng::Runtime> rt;
};

// Records log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const;
  bool Contains(const std::string& needle) const;
};

// Runs a command, returning its exit code and standard output.
struct CommandResult {
  int code = -1;
  std::string out;
};
CommandResult RunCommand(const std::string& command);

}  // namespace twk::test
