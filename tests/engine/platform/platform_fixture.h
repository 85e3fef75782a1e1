/*
 * Gives the platform tests a common base. PlatformTest makes a fresh scratch folder and points the
 * log sink at a process-wide list before each test, then detaches the sink, restores the
 * environment and deletes the folder. The free helpers read and write files in that folder and
 * count the errors caught.
 */
#pragma once
// Shared helpers of the platform tests: a scratch folder, captured log lines and
// environment variables restored after each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace twk_test {
namespace fs = std::filesystem;

struct LogLine {
  eng::log::Level level;
  std::string text;
};

// A static inside an inline function is one object for the whole program, so the sink and the
// tests share one list.
inline std::vector<LogLine>& CapturedLog() {
  static std::vector<LogLine> lines;
  return lines;
}

inline void CaptureSink(eng::log::Level level, std::string_view line) {
  CapturedLog().push_back({level, std::string(line)});
}

inline int CountErrors() {
  int n = 0;
  for (const auto& l : CapturedLog()) n += l.level == eng::log::Level::Error;
  return n;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Sorted because directory_iterator gives no fixed order.
inline std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "twk-platform-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so dir_ must be taken afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    CapturedLog().clear();
    eng::log::SetSink(&CaptureSink);
  }
  void TearDown() override {
    eng::log::SetSink(nullptr);
    for (const auto& [name, value] : savedEnv_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Sets (or with nullopt unsets) a variable until the end of the test.
  void SetEnv(const std::string& name, std::optional<std::string> value) {
    // Just the first call for a name saves it, so setting LANG repeatedly still restores the value
    // from before the test.
    if (!savedEnv_.count(name)) {
      const char* old = std::getenv(name.c_str());
      savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }

  fs::path dir_;

 private:
  std::map<std::string, std::optional<std::string>> savedEnv_;
};

}  // namespace twk_test
