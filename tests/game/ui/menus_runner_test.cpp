// The front door as a player meets it, through the tumblewick executable: a first launch on an
// empty data folder, and a used slot loaded by keys alone.
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

std::string Game(const TempDir& data, int frames, const std::string& extra) {
  return std::string(TWK_TUMBLEWICK_EXE) + " --headless --frames " + std::to_string(frames) + " --data-dir " +
         data.str() + " --dump " + (data.path() / "dump.json").string() + " " + extra + " 2>&1";
}

// Presses of keys, one every `gap` frames from `first`.
std::string Presses(int first, int gap, std::initializer_list<const char*> keys) {
  std::string out;
  int f = first;
  for (const char* k : keys) {
    out += KeyLine(f, k, true) + "\n" + KeyLine(f + 1, k, false) + "\n";
    f += gap;
  }
  return out;
}

nlohmann::json Dump(const TempDir& data) { return nlohmann::json::parse(data.Read("dump.json")); }

}  // namespace

TEST(MenusRunnerTest, AFirstLaunchStartsOnTheTitlesLanguageChoice) {
  TempDir data;
  auto r = RunCommand(Game(data, 120, "--input /dev/null"));
  ASSERT_EQ(r.code, 0) << r.out;
  const auto dump = Dump(data);
  EXPECT_EQ(dump["scene"], "save_select");
  const auto* onboarding = DumpObject(dump, "Canvas/Onboarding");
  ASSERT_TRUE(onboarding);
  EXPECT_EQ((*onboarding)["active"], true);
  EXPECT_EQ((*DumpObject(dump, "Canvas/Logo"))["active"], false);
}

TEST(MenusRunnerTest, ScriptedPressesPickALanguageConfirmAndReachTheIntro) {
  TempDir data;
  TempDir input;
  // Up to the proposed language, open the list, right to French, pick it, then confirm.
  input.Write("in.jsonl", Presses(45, 12, {"Up", "Enter", "Right", "Enter", "Enter"}));
  auto r = RunCommand(Game(data, 320, "--input " + (input.path() / "in.jsonl").string()));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(Dump(data)["scene"], "intro");
  const auto prefs = nlohmann::json::parse(data.Read("prefs.json"));
  EXPECT_EQ(prefs["lang"], "french");
  EXPECT_EQ(prefs["started"], 1);
}

TEST(MenusRunnerTest, AUsedSlotIsLoadedThroughSaveAAndLoadIntoTheHub) {
  TempDir data;
  data.Write("prefs.json", R"({"started": 1, "lang": "english"})");
  data.Write("data.json", SaveManager::Scramble(R"({"gameVersion":"0.1.0","playTime":60,)"
                                                 R"("saveA":{"emptySave":false,"coins":12},)"
                                                 R"("saveB":{},"saveC":{}})"));
  TempDir input;
  // Past the logo, then Save A (selected 0.2 s after) and the dialog's Load.
  input.Write("in.jsonl", Presses(30, 30, {"Space", "Enter", "Enter"}));
  auto r = RunCommand(Game(data, 330, "--input " + (input.path() / "in.jsonl").string()));
  ASSERT_EQ(r.code, 0) << r.out;
  const auto dump = Dump(data);
  EXPECT_EQ(dump["scene"], "hub");
}
