// The desktop games service: a profile that signs in or refuses, achievements that keep their
// best progress, leaderboards ranked and capped, saved games kept as files that a later service
// reads, a picker newest first, names that cannot leave the folder, and damaged files that cost
// nothing else.
#include "engine/platform/files.h"
#include "engine/platform/local_games_service.h"
#include "tests/engine/platform/platform_fixture.h"

#include <nlohmann/json.hpp>

namespace {

using twk_test::fs::path;

class LocalGamesServiceTest : public twk_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Puts games_service.json and the cloud folder under the scratch folder, where tests can
    // plant, rewrite and look for them.
    eng::DataFolder::Set(dir_.string());
  }
  void TearDown() override {
    eng::DataFolder::Set("");
    PlatformTest::TearDown();
  }
  // Each call builds a separate service, so what one of them knows of another's work has come
  // through the files.
  eng::LocalGamesService SignedIn() {
    eng::LocalGamesService s;
    s.Authenticate({});
    return s;
  }
  // Relies on the callback running before OpenSavedGame returns, since out is read straight
  // afterwards and is gone once the helper ends. An empty result means the name was refused.
  static std::optional<eng::SavedGame> Open(eng::LocalGamesService& s, const std::string& name) {
    std::optional<eng::SavedGame> out;
    s.OpenSavedGame(name, [&](std::optional<eng::SavedGame> g) { out = std::move(g); });
    return out;
  }
  static bool Commit(eng::LocalGamesService& s, const std::string& name, const std::string& data,
                     std::optional<eng::Image> cover = std::nullopt) {
    auto g = Open(s, name);
    if (!g) return false;
    // Starts false, so a commit that never answers counts as failed.
    bool ok = false;
    eng::SavedGameUpdate u;
    u.playedSeconds = 42;
    u.description = "about " + name;
    u.cover = std::move(cover);
    s.CommitSavedGame(*g, std::vector<std::uint8_t>(data.begin(), data.end()), u, [&](bool r) { ok = r; });
    return ok;
  }
};

}  // namespace

TEST_F(LocalGamesServiceTest, TheProfileSignsInAndRemembersItOrRefusesWhenTold) {
  eng::LocalGamesService refusing;
  refusing.failSignIn = true;
  // Starts true, so only the callback can turn it false.
  bool answer = true;
  refusing.Authenticate([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_FALSE(refusing.RemembersSignIn());

  eng::LocalGamesService s = SignedIn();
  EXPECT_TRUE(s.IsAuthenticated());
  EXPECT_TRUE(eng::LocalGamesService().RemembersSignIn()) << "a later run knows the player";
  // The state file can refuse too.
  twk_test::Spit(dir_ / "games_service.json", R"({"profile": {"name": "Ann", "failSignIn": true}})");
  eng::LocalGamesService told;
  told.Authenticate({});
  EXPECT_FALSE(told.IsAuthenticated());
}

TEST_F(LocalGamesServiceTest, AchievementsKeepTheirBestAndLeaderboardsRankTheBestTenFirst) {
  eng::LocalGamesService out;
  out.ReportProgress("a", 50);
  EXPECT_TRUE(out.Achievements().empty()) << "nothing signed out";
  eng::LocalGamesService s = SignedIn();
  s.ReportProgress("a", 50);
  // The lower report must not replace 50, and 150 in the next line is cut to 100.
  s.ReportProgress("a", 20);
  s.ReportProgress("b", 150);
  std::map<std::string, double> got;
  for (const auto& a : s.Achievements()) got[a.id] = a.percent;
  EXPECT_EQ(got["a"], 50);
  EXPECT_EQ(got["b"], 100);
  // Scores run from 5000 down to 3900 in steps of 100, and lower ranks first. Ten rows are kept,
  // 3900 to 4800, so the two highest drop out. As each report beats the one before, keeping the
  // order of arrival would put 5000 first.
  for (int i = 0; i < 12; ++i) s.ReportScore("board", 5000 - i * 100);
  const auto rows = s.Leaderboard("board");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().score, 3900);
  EXPECT_EQ(rows.back().score, 4800);
  EXPECT_EQ(rows.front().player, "Player");
}

TEST_F(LocalGamesServiceTest, ASavedGameIsReadBackByALaterServiceWithItsDescriptionAndCover) {
  {
    eng::LocalGamesService s = SignedIn();
    eng::Image cover{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    ASSERT_TRUE(Commit(s, "TWK1", "{\"x\":1}", cover));
    ASSERT_TRUE(Commit(s, "AUTOSAVE", "{\"x\":2}"));
  }
  // The first service has gone out of scope, so this one can only know the saved games from disk.
  eng::LocalGamesService later = SignedIn();
  auto g = Open(later, "TWK1");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->existed);
  EXPECT_EQ(g->info.description, "about TWK1");
  EXPECT_EQ(g->info.playedSeconds, 42);
  EXPECT_TRUE(g->info.hasCover);
  std::optional<std::vector<std::uint8_t>> data;
  later.ReadSavedGame(*g, [&](auto d) { data = std::move(d); });
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "{\"x\":1}");
  // Opening an unknown name succeeds with existed false and, as the next line shows, adds nothing
  // to the list.
  EXPECT_FALSE(Open(later, "NEW")->existed);
  EXPECT_EQ(later.SavedGames().size(), 2u);
  EXPECT_TRUE(later.DeleteSavedGame("TWK1"));
  EXPECT_EQ(later.SavedGames().size(), 1u);
}

TEST_F(LocalGamesServiceTest, ThePickerListsTheNewestFirstAtMostTheCountAsked) {
  eng::LocalGamesService s = SignedIn();
  for (const char* n : {"A", "B", "C"}) ASSERT_TRUE(Commit(s, n, "{}"));
  // The commit times differ only by their stamps: set them by hand.
  const char* stamps[] = {"2025-01-02 00:00:00", "2025-01-03 00:00:00", "2025-01-01 00:00:00"};
  // Walks along the stamps with the names. They rank B, A, C, which is neither the order of the
  // names nor that of the commits reversed, so the stamps alone must decide.
  int i = 0;
  for (const char* n : {"A", "B", "C"})
    twk_test::Spit(dir_ / "cloud" / (std::string(n) + ".meta.json"),
                   nlohmann::json{{"description", n}, {"modified", stamps[i++]}}.dump());
  std::vector<std::string> listed;
  // Takes the picker's place: it notes the names offered and answers with the first.
  s.onShowSavedGames = [&](const std::string&, const auto& games, bool, auto chosen) {
    for (const auto& g : games) listed.push_back(g.name);
    chosen(games.front().name);
  };
  std::optional<std::string> chosen;
  // A limit of 2 cuts off C, the oldest.
  s.ShowSavedGames("Select saved game", 2, false, true, [&](auto c) { chosen = c; });
  EXPECT_EQ(listed, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(chosen, "B");
}

TEST_F(LocalGamesServiceTest, NamesThatCouldLeaveTheFolderAreRefused) {
  eng::LocalGamesService s = SignedIn();
  for (const std::string& bad : std::vector<std::string>{"", "../data", "a/b", "a b", "x.json", std::string(65, 'a')}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Open(s, bad));
    EXPECT_FALSE(s.DeleteSavedGame(bad));
  }
  // Letters, digits and an underscore pass, so the refusals above are not a refusal of everything.
  EXPECT_TRUE(Open(s, "TWK2024_2"));
  // From the cloud folder, "../data" would have led to this file.
  EXPECT_FALSE(twk_test::fs::exists(dir_ / "data.json"));
}

TEST_F(LocalGamesServiceTest, ADamagedStateFileIsKeptAsideAndTheProfileStartsAfresh) {
  twk_test::Spit(dir_ / "games_service.json", "{not json");
  eng::LocalGamesService s = SignedIn();
  EXPECT_TRUE(s.IsAuthenticated());
  EXPECT_GT(twk_test::CountErrors(), 0);
  bool aside = false;
  // rfind from position 0 matches only at the start, so this is a prefix test; the rest of the
  // name holds a time and varies.
  for (const auto& n : twk_test::Names(dir_)) aside |= n.rfind("games_service.json.damaged-", 0) == 0;
  EXPECT_TRUE(aside);
  // Wrong types inside a record fall back instead of throwing.
  twk_test::Spit(dir_ / "games_service.json",
                 R"({"profile": {"name": 3, "signedIn": "yes"}, "achievements": [1], "leaderboards": {"b": [{"score": "x"}, 5]}})");
  // The service signed in above is asked again and now answers from the rewritten file: "yes" is
  // not a boolean, so it counts as not signed in.
  EXPECT_FALSE(s.RemembersSignIn());
  EXPECT_EQ(s.PlayerName(), "Player");
  EXPECT_TRUE(s.Achievements().empty());
  EXPECT_TRUE(s.Leaderboard("b").empty());
  // Both broken rows were dropped, so the new score is the only one.
  s.ReportScore("b", 7);
  EXPECT_EQ(s.Leaderboard("b").size(), 1u);
  twk_test::Spit(dir_ / "cloud" / "X.json", "{}");
  twk_test::Spit(dir_ / "cloud" / "X.meta.json", "[broken");
  EXPECT_TRUE(s.SavedGames().empty()) << "a copy without a readable description is left out";
}
