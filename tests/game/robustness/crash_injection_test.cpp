// Crash injection: the real game commits its save in a loop (every frame sends the application
// to the background or back, and each such change commits) and is killed at random moments.
// After every kill the file must hold a whole record, the old one or a newer one, that the next
// start reads without calling it damaged. TWK_CRASH_KILLS sets the number of kills (the suite
// runs a few; scripts/soak.sh runs hundreds).
#include "game/core/save_manager.h"
#include "robustness.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file's identity: a commit renames a new file over it.
std::pair<ino_t, long> Stamp(const fs::path& p) {
  struct stat st{};
  if (::stat(p.c_str(), &st) != 0) return {0, 0};
  return {st.st_ino, st.st_mtim.tv_nsec};
}

pid_t StartGame(const fs::path& run, long frames) {
  const std::string exe = TWK_TUMBLEWICK_EXE;
  const std::string input = (run / "input.jsonl").string(), data = (run / "data").string(),
                    log = (run / "log.txt").string(), n = std::to_string(frames);
  std::vector<std::string> args = {exe, "--headless", "--scene", "hub", "--frames", n, "--input", input,
                                   "--data-dir", data, "--log-file", log};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

TEST(CrashInjection, AKillDuringCommitsLeavesAWholeRecordThatTheNextStartReads) {
  const long kills = twk::test::EnvNumber("TWK_CRASH_KILLS", 3);
  const long frames = 100000;  // longer than any kill waits for
  twk::test::TempDir run;
  fs::create_directories(run.path() / "data");
  {
    std::ofstream in(run.path() / "input.jsonl");
    for (long f = 10; f < frames; ++f) in << "{\"frame\":" << f << ",\"app\":\"" << (f % 2 ? "background" : "foreground") << "\"}\n";
  }
  const fs::path save = run.path() / "data" / "data.json";
  std::mt19937 rng(2026);
  int lastPlayTime = -1, killedMidLoop = 0;
  for (long k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const auto before = Stamp(save);
    const pid_t pid = StartGame(run.path(), frames);
    ASSERT_GT(pid, 0);
    // Wait for this process's first commit, then kill it at a random moment of the loop.
    // (A loaded machine and the sanitizers slow the start; a minute was not always enough.)
    const auto deadline = std::chrono::steady_clock::now() + 300s;
    while (Stamp(save) == before && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    if (Stamp(save) == before) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      FAIL() << "no commit within 300 s:\n" << Read(run.path() / "log.txt");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    int status = 0;
    const bool exitedEarly = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!exitedEarly) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ++killedMidLoop;
    }
    ASSERT_FALSE(exitedEarly) << "the game ended before it was killed:\n" << Read(run.path() / "log.txt");
    ASSERT_TRUE(fs::exists(save)) << "no save after the kill";
    std::string why;
    const auto record = SaveManager::ParseFileText(Read(save), &why);
    ASSERT_TRUE(record) << "a torn save: " << why;
    EXPECT_GE(record->playTime, lastPlayTime) << "the save went back to an older record";
    lastPlayTime = record->playTime;
    EXPECT_EQ(twk::test::SaveProblem(run.path() / "data"), "");
    // The log of this start: it read the record the previous kill left without complaint.
    const std::string log = Read(run.path() / "log.txt");
    EXPECT_EQ(log.find("save: "), std::string::npos) << log;
  }
  EXPECT_EQ(killedMidLoop, kills);
  // A last, normal start clears what the kills left behind and reads the record.
  const pid_t pid = StartGame(run.path(), 2);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const auto& e : fs::directory_iterator(run.path() / "data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  EXPECT_EQ(Read(run.path() / "log.txt").find("save: "), std::string::npos);
}

}  // namespace
