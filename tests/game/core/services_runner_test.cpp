// The adverts and the games service through the executable, as a player meets them in "level_1":
// two deaths in the crocodile's pool, the first revived at once and the second only once the local
// advert has been watched to its end; and a freed bear while signed in, whose time reaches the
// local leaderboard and whose save reaches the cloud folder as "AUTOSAVE".
#include "game/core/save_manager.h"
#include "support/dump.h"
#include "support/fixture.h"
#include "support/level1_route.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>

using twk::test::DumpComponent;
using twk::test::DumpObject;
using twk::test::KeyLine;
using twk::test::RunCommand;
using twk::test::TempDir;

namespace {

std::string Pointer(int frame, int x, int y) {
  return "{\"frame\":" + std::to_string(frame) + ",\"pointer\":\"down\",\"x\":" + std::to_string(x) + ",\"y\":" +
         std::to_string(y) + "}\n{\"frame\":" + std::to_string(frame + 2) + ",\"pointer\":\"up\",\"x\":" +
         std::to_string(x) + ",\"y\":" + std::to_string(y) + "}\n";
}

// Screen points (1280 x 720, origin bottom-left) of the game-over screen's Revive and the advert
// screen's Watch.
constexpr int kReviveX = 640, kReviveY = 400, kWatchX = 520, kWatchY = 260;

// South from the start, then east along the pool's south side into the water, where the
// current carries the bear to the crocodile: it dies near frame 950 and again near 1530.
std::string ToThePool() {
  std::string s;
  for (const auto& [frame, key, down] : std::vector<std::tuple<int, const char*, bool>>{
           {0, "D", true}, {20, "D", false}, {20, "R", true}, {22, "R", false}, {22, "W", true},
           {140, "W", false}, {140, "A", true}, {160, "A", false}, {160, "R", true}, {162, "R", false},
           {162, "W", true}})
    s += KeyLine(frame, key, down) + "\n";
  return s;
}

// Revive, Watch, then a key for the revive screen.
std::string ReviveAt(int frame, int closeAt) {
  return Pointer(frame, kReviveX, kReviveY) + Pointer(frame + 10, kWatchX, kWatchY) + KeyLine(closeAt, "Space", true) +
         "\n" + KeyLine(closeAt + 2, "Space", false) + "\n";
}

std::size_t Find(const std::string& text, const std::string& what, std::size_t from = 0) {
  return text.find(what, from);
}

}  // namespace

TEST(ServicesRunnerTest, TwoDeathsReviveFreeThenOnlyAfterTheLocalAdvertWasWatchedToTheEnd) {
  TempDir dir;
  dir.Write("run.jsonl", ToThePool() + ReviveAt(1000, 1030) + ReviveAt(1600, 1850));
  dir.Write("data/local_ads.json", R"({"showSeconds": 3})");
  auto run = [&](int frames) {
    const auto res = RunCommand(std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_1 --frames " +
                                std::to_string(frames) + " --input " + dir.str() + "/run.jsonl --data-dir " + dir.str() +
                                "/data --dump " + dir.str() + "/dump.json 2>&1");
    EXPECT_EQ(res.code, 0) << res.out;
    return std::make_pair(res.out, nlohmann::json::parse(dir.Read("dump.json")));
  };
  const auto [log, dump] = run(1900);
  const std::size_t free = Find(log, "the first revive of this visit needs no advert");
  const std::size_t shown = Find(log, "showing an advert for 'revive'");
  const std::size_t watched = Find(log, "the advert was watched to the end");
  ASSERT_NE(free, std::string::npos) << "the first death was not revived at once\n" << log;
  ASSERT_NE(shown, std::string::npos) << "the second revive showed no advert\n" << log;
  ASSERT_NE(watched, std::string::npos) << log;
  EXPECT_LT(free, shown);
  EXPECT_LT(shown, watched);
  EXPECT_EQ(Find(log, "showing an advert", shown + 1), std::string::npos) << "one advert only";
  const nlohmann::json* health = DumpComponent(DumpObject(dump, "Level Managers"), "HealthManager");
  ASSERT_NE(health, nullptr);
  EXPECT_FALSE((*health)["state"]["isPlayerDead"].get<bool>()) << "not revived after the advert";
  EXPECT_EQ(dump["timeScale"], 1.0);
  EXPECT_FALSE((*DumpObject(dump, "Ads Manager/Advert Card"))["active"].get<bool>());
  EXPECT_TRUE(dump["statics"]["AdsManager"]["firstReviveUsed"].get<bool>());
}

TEST(ServicesRunnerTest, AFreedBearWhileSignedInReachesTheLeaderboardAndTheCloudAutosave) {
  TempDir dir;
  std::string script;
  for (const auto& p : twk::test::kLevel1Route) script += KeyLine(p.frame, p.key, p.down) + "\n";
  dir.Write("route.jsonl", script);
  // An earlier run signed the local profile in: a start past the title signs in silently.
  dir.Write("data/games_service.json", R"({"profile": {"name": "Player", "signedIn": true}})");
  const auto res = RunCommand(std::string(TWK_TUMBLEWICK_EXE) + " --headless --scene level_1 --frames " +
                              std::to_string(twk::test::kLevel1RouteFrames) + " --input " + dir.str() +
                              "/route.jsonl --data-dir " + dir.str() + "/data --dump " + dir.str() + "/dump.json 2>&1");
  ASSERT_EQ(res.code, 0) << res.out;
  const auto dump = nlohmann::json::parse(dir.Read("dump.json"));
  const nlohmann::json* timer = DumpComponent(DumpObject(dump, "Level Managers"), "TimerManager");
  ASSERT_NE(timer, nullptr);
  const float runTime = (*timer)["state"]["timer"].get<float>();
  ASSERT_GT(runTime, 10.0f) << "the bear was not freed";

  const auto state = nlohmann::json::parse(dir.Read("data/games_service.json"));
  const auto& board = state["leaderboards"]["leaderboard_bear_00"];
  ASSERT_EQ(board.size(), 1u) << state.dump();
  EXPECT_NEAR(board[0]["score"].get<double>(), runTime * 1000.0, 1.0) << "the run's time in milliseconds";
  EXPECT_EQ(state["achievements"]["achievement_first_bear"], 100.0);

  const auto plain = SaveManager::Unscramble(dir.Read("data/data.json"));
  ASSERT_TRUE(plain.has_value());
  const std::string cloud = dir.Read("data/cloud/AUTOSAVE.json");
  EXPECT_EQ(nlohmann::json::parse(cloud), nlohmann::json::parse(*plain)) << "the cloud copy is the saved record";
  const auto meta = nlohmann::json::parse(dir.Read("data/cloud/AUTOSAVE.meta.json"));
  EXPECT_EQ(meta["description"].get<std::string>().rfind("Last automatic save at ", 0), 0u);
}
