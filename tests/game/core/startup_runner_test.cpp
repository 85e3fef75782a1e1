// The start-up as a player meets it, through the tumblewick executable: an older version's
// progress in the preferences, and a damaged save file.
#include "game/core/save_manager.h"
#include "support/fixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using twk::test::RunCommand;
using twk::test::TempDir;

namespace {
std::string GameCommand(const TempDir& data, const std::string& extra = "") {
  return std::string(TWK_TUMBLEWICK_EXE) + " --headless --frames 5 --data-dir " + data.str() + " " + extra + " 2>&1";
}

std::vector<std::string> DamagedCopies(const TempDir& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("data.json.damaged", 0) == 0) out.push_back(e.path().string());
  return out;
}
}  // namespace

TEST(StartupRunnerTest, AnOlderVersionsPreferencesMoveIntoSlotAAndAreWrittenScrambled) {
  TempDir data;
  data.Write("prefs.json", R"({"tutorial": 2, "money": 250, "bestTime3": 95, "music": 70})");
  auto r = RunCommand(GameCommand(data));
  ASSERT_EQ(r.code, 0) << r.out;

  const std::string file = data.Read("data.json");
  ASSERT_FALSE(file.empty());
  EXPECT_NE(file.front(), '{');  // scrambled, not plain JSON
  auto text = SaveManager::Unscramble(file);
  ASSERT_TRUE(text) << file.substr(0, 40);
  auto j = nlohmann::json::parse(*text);
  EXPECT_EQ(j["saveA"]["coins"], 250);
  EXPECT_EQ(j["saveA"]["tutorial"], false);
  EXPECT_EQ(j["saveA"]["bestTimes"][3], 9500);
  EXPECT_EQ(j["saveA"]["emptySave"], false);

  auto prefs = nlohmann::json::parse(data.Read("prefs.json"));
  EXPECT_FALSE(prefs.contains("tutorial"));
  EXPECT_EQ(prefs["music"], 70);  // settings stay
}

TEST(StartupRunnerTest, ADamagedSaveStartsANewRecordAndKeepsTheDamagedBytesBeside) {
  TempDir data;
  const std::string garbage = "this is not a save file \x01\x02";
  data.Write("data.json", garbage);
  auto r = RunCommand(GameCommand(data));
  ASSERT_EQ(r.code, 0) << r.out;

  auto copies = DamagedCopies(data);
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0], std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
  // One clear line says what happened to the file.
  int lines = 0;
  std::istringstream log(r.out);
  for (std::string line; std::getline(log, line);)
    if (line.find("data.json") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1) << r.out;

  // A second start neither trips over nor overwrites the kept copy.
  auto again = RunCommand(GameCommand(data));
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(DamagedCopies(data).size(), 1u);
}

// A scripted run in a window with a fixed step lands where the same run does headless, so a
// screenshot of a scripted moment can be taken again.
TEST(StartupRunnerTest, AWindowRunWithAFixedStepFollowsTheHeadlessTrace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "not under sanitizers";
#endif
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
  TempDir dir;
  dir.Write("run.jsonl", R"({"frame":2,"key":"W","down":true})" "\n" R"({"frame":20,"key":"D","down":true})" "\n");
  auto trace = [&](const std::string& mode) {
    const std::string cmd = std::string(TWK_TUMBLEWICK_EXE) + " " + mode + " --scene level_1 --frames 36 --dt 0.02 --input " +
                            dir.str() + "/run.jsonl --data-dir " + dir.str() + "/data" + mode + " --trace " + dir.str() +
                            "/trace" + mode + ".csv --trace-objects Player 2>&1";
    const auto r = RunCommand(cmd);
    EXPECT_EQ(r.code, 0) << r.out;
    return dir.Read("trace" + mode + ".csv");
  };
  const std::string headless = trace("--headless");
  const std::string window = trace("");
  ASSERT_FALSE(headless.empty());
  EXPECT_EQ(window, headless);
}
