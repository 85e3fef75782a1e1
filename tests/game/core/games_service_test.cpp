// The games service over the desktop's local files: achievement percentages, nothing while
// signed out, the automatic cloud copy after every commit, manual copies with their cover, their
// names and the copies they must never overwrite.
#include "engine/core/time.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/local_games_service.h"
#include "game/core/games_service_manager.h"
#include "game/core/save_manager.h"
#include "tests/game/core/game_scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

using twk::test::GameSceneTest;

namespace {

// Joins the local service's cloud folder and a bare file name. It does not check that the file
// exists.
std::string Cloud(const std::string& file) { return eng::LocalGamesService::CloudFolder() + "/" + file; }

// A file that cannot be read yields a marker instead of an empty string, so a text comparison
// fails visibly, and parsing it as JSON throws rather than passing on empty data.
std::string Text(const std::string& path) { return eng::ReadFile(path).value_or("<missing>"); }

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string b = eng::ReadFile(path).value_or("");
  // The PNG signature, chunk length and chunk type take 16 bytes, then width and height take 4
  // each, so anything under 24 bytes, a missing file included, gives {0, 0}.
  if (b.size() < 24) return {0, 0};
  // PNG stores its numbers with the high byte first. The cast to an unsigned byte keeps a value of
  // 0x80 or more from being sign-extended into the higher bits.
  auto be = [&](std::size_t at) {
    return static_cast<int>((static_cast<std::uint8_t>(b[at]) << 24) | (static_cast<std::uint8_t>(b[at + 1]) << 16) |
                            (static_cast<std::uint8_t>(b[at + 2]) << 8) | static_cast<std::uint8_t>(b[at + 3]));
  };
  return {be(16), be(20)};
}

// Turns a date into seconds since 1970 with no time zone applied. The year is counted from March,
// so a leap day falls at its end and January and February belong to the year before.
std::int64_t At(int y, int mo, int d, int h, int mi, int s) {
  // Local seconds of a date (days from civil).
  const int yy = mo <= 2 ? y - 1 : y;
  // Division truncates towards zero, so negative years are shifted first to round down. That keeps
  // yoe in 0 to 399.
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  // Day of the year with 1 March as 0. For 31 December the month index is 9: (153 * 9 + 2) / 5 =
  // 275, plus 31 - 1 gives 305.
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year cycle has 146097 days, and 719468 is the day number of 1 January 1970 on this
  // count, so that date gives 0.
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return days * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace

class GamesServiceTest : public GameSceneTest {
 protected:
  // The fake clock is process-wide, so it is cleared here, where it also happens after a test that
  // stopped at a failed ASSERT.
  void TearDown() override {
    eng::Clock::ClearFake();
    GameSceneTest::TearDown();
  }
  // A level with the service object; signed in unless told otherwise.
  GamesServiceManager& PlayLevel(bool signIn = true, const std::string& extra = "") {
    Scene("level_1", extra);
    Play("level_1");
    // The instance is read only after Play, since the level brings the object. The reference
    // belongs to the running scene and must not be kept past it.
    GamesServiceManager& g = *GamesServiceManager::instance;
    if (signIn) g.SignIn();
    return g;
  }
};

TEST_F(GamesServiceTest, AchievementPercentagesAreClampedFractionsAndAZeroMaximumGivesNothing) {
  struct Case {
    int value, max;
    double percent;
  };
  // The cases cover both ends of the clamp (12 of 10 is 120, cut to 100) and zero or negative
  // maxima, which must give 0 instead of a division result.
  for (const Case& c : {Case{12, 10, 100}, Case{-3, 10, 0}, Case{7, 20, 35}, Case{1, 3, 100.0 / 3}, Case{5, 0, 0},
                        Case{0, -4, 0}, Case{10, 10, 100}}) {
    SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
    EXPECT_DOUBLE_EQ(GamesServiceManager::AchievementPercent(c.value, c.max), c.percent);
  }
  GamesServiceManager& g = PlayLevel();
  GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement10Bears, 1, 3);
  GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement20Bears, 4, 0);
  GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementFirstBear);
  std::map<std::string, double> got;
  for (const auto& a : g.localService()->Achievements()) got[a.id] = a.percent;
  EXPECT_NEAR(got[GamesServiceManager::achievement10Bears], 33.33, 0.01);
  // Ask count before the next line uses operator[], which would insert a 0.0 entry and hide an
  // achievement that was not reported.
  EXPECT_EQ(got.count(GamesServiceManager::achievement20Bears), 1u) << "a zero maximum still reports 0";
  EXPECT_EQ(got[GamesServiceManager::achievement20Bears], 0.0);
  EXPECT_EQ(got[GamesServiceManager::achievementFirstBear], 100.0);
}

TEST_F(GamesServiceTest, SignedOutNothingIsReportedShownOrCopied) {
  GamesServiceManager& g = PlayLevel(false);
  // Stops the test if the player is signed in, because the absence checks below would then say
  // nothing about being signed out.
  ASSERT_FALSE(GamesServiceManager::isLogged);
  GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementFirstBear);
  GamesServiceManager::SetAchievementValue(GamesServiceManager::achievement10Bears, 5, 10);
  GamesServiceManager::PostToLeaderboard("leaderboard_bear_00", 12345);
  GamesServiceManager::ShowAchievements();
  GamesServiceManager::ShowLeaderboard("leaderboard_bear_00");
  SaveManager::SaveFileToDisk();
  g.SaveToCloud();
  // A manual copy is written only after a frame, so frames must pass before a missing file proves
  // anything.
  Frames(2, kDt);
  EXPECT_FALSE(eng::FileExists(eng::LocalGamesService::StatePath()));
  EXPECT_FALSE(std::filesystem::exists(eng::LocalGamesService::CloudFolder()));
  EXPECT_FALSE(Active("Games Service Manager/Achievements"));
  EXPECT_FALSE(Active("Games Service Manager/Leaderboard"));
}

TEST_F(GamesServiceTest, EveryCommitWhileSignedInWritesTheAutosaveOfTheWholeRecordWithoutACover) {
  PlayLevel();
  SaveManager::GetCurrentSave().coins = 321;
  SaveManager::SaveFileToDisk();
  const auto bytes = SaveManager::GetBytes();
  EXPECT_EQ(Text(Cloud("AUTOSAVE.json")), std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(eng::FileExists(Cloud("AUTOSAVE.png")));
  const auto meta = nlohmann::json::parse(Text(Cloud("AUTOSAVE.meta.json")));
  // rfind with position 0 matches only at the start, so a result of 0 means the description begins
  // with this text. The time after it is left unchecked.
  EXPECT_EQ(meta["description"].get<std::string>().rfind("Last automatic save at ", 0), 0u);
  EXPECT_EQ(meta["playedSeconds"].get<int>(), SaveManager::GetPlayTime());
  // The next commit replaces it.
  SaveManager::GetCurrentSave().coins = 400;
  SaveManager::SaveFileToDisk();
  EXPECT_NE(Text(Cloud("AUTOSAVE.json")).find("\"coins\":400"), std::string::npos);
}

TEST_F(GamesServiceTest, AManualCopyTakesItsCoverWithoutTheCanvasForOneFrameAtTheCoverSize) {
  // The name and description both come from the clock, so it is fixed before the copy is asked
  // for.
  eng::Clock::SetFake(At(2025, 12, 31, 23, 59, 59));
  GamesServiceManager& g = PlayLevel();
  eng::Object* canvas = Path("GameManager/Canvas");
  EXPECT_EQ(g.GetFilename(), "TWK20251231235959");
  // The call only begins the copy: it hides the canvas and returns. The checks before the next
  // frame see that half-way state.
  g.SaveToCloud();
  EXPECT_FALSE(canvas->activeSelf()) << "hidden for the picture";
  EXPECT_FALSE(eng::FileExists(Cloud("TWK20251231235959.json"))) << "written after the frame";
  Frames(1, kDt);
  EXPECT_TRUE(canvas->activeSelf()) << "back after one frame";
  EXPECT_EQ(PngSize(Cloud("TWK20251231235959.png")), std::make_pair(1024, 567));
  const auto meta = nlohmann::json::parse(Text(Cloud("TWK20251231235959.meta.json")));
  EXPECT_EQ(meta["description"].get<std::string>(), "Saved game at 2025-12-31 23:59:59");
  EXPECT_FALSE(g.screenshot) << "the picture is dropped after the write";
}

TEST_F(GamesServiceTest, ManualNamesAreUnpaddedAndATakenNameNeverReplacesAnotherCopy) {
  EXPECT_EQ(GamesServiceManager::FilenameFor({2024, 3, 5, 9, 7, 2}), "TWK202435972");
  EXPECT_EQ(GamesServiceManager::FilenameFor({2024, 10, 15, 0, 30, 59}), "TWK2024101503059");
  // Two moments with one name: the second copy goes beside the first.
  GamesServiceManager& g = PlayLevel();
  // Without padding, 11 January and 1 November at 01:02:03 both become 2024 1 11 1 2 3 and 2024 11
  // 1 1 2 3, which read the same once joined.
  eng::Clock::SetFake(At(2024, 1, 11, 1, 2, 3));
  SaveManager::GetCurrentSave().coins = 1;
  g.SaveToCloud();
  // The first copy has to finish before the clock and the coins change, or both requests would
  // overlap.
  Frames(1, kDt);
  eng::Clock::SetFake(At(2024, 11, 1, 1, 2, 3));
  SaveManager::GetCurrentSave().coins = 2;
  g.SaveToCloud();
  Frames(1, kDt);
  EXPECT_NE(Text(Cloud("TWK2024111123.json")).find("\"coins\":1"), std::string::npos) << "the first copy is kept";
  EXPECT_NE(Text(Cloud("TWK2024111123_2.json")).find("\"coins\":2"), std::string::npos);
  // Exactly two entries also shows that a manual copy adds no autosave of its own.
  EXPECT_EQ(g.localService()->SavedGames().size(), 2u);
}

TEST_F(GamesServiceTest, AnAutosaveDuringAManualCopyKeepsEachWriteToItsOwnTarget) {
  eng::Clock::SetFake(At(2025, 6, 7, 8, 9, 10));
  GamesServiceManager& g = PlayLevel();
  g.SaveToCloud();
  SaveManager::SaveFileToDisk();  // a commit while the manual copy waits for its picture
  Frames(1, kDt);
  EXPECT_TRUE(eng::FileExists(Cloud("TWK2025678910.png")));
  EXPECT_TRUE(eng::FileExists(Cloud("TWK2025678910.json")));
  // The autosave must not pick up the picture meant for the pending manual copy, nor may its
  // description end up there, as the two metadata checks confirm.
  EXPECT_FALSE(eng::FileExists(Cloud("AUTOSAVE.png")));
  const auto autoMeta = nlohmann::json::parse(Text(Cloud("AUTOSAVE.meta.json")));
  EXPECT_EQ(autoMeta["description"].get<std::string>().rfind("Last automatic save at ", 0), 0u);
  const auto manualMeta = nlohmann::json::parse(Text(Cloud("TWK2025678910.meta.json")));
  EXPECT_EQ(manualMeta["description"].get<std::string>().rfind("Saved game at ", 0), 0u);
}

TEST_F(GamesServiceTest, ScoresAndTheScreensReachTheLocalServiceWhileSignedIn) {
  GamesServiceManager& g = PlayLevel();
  GamesServiceManager::PostToLeaderboard("leaderboard_bear_03", 45678);
  // The better time is posted second, so the order below has to come from sorting and not from
  // arrival. Both scores are kept.
  GamesServiceManager::PostToLeaderboard("leaderboard_bear_03", 41000);
  const auto rows = g.localService()->Leaderboard("leaderboard_bear_03");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].score, 41000) << "the best time first";
  GamesServiceManager::ShowLeaderboard("leaderboard_bear_03");
  EXPECT_TRUE(Active("Games Service Manager/Leaderboard"));
  GamesServiceManager::ShowAchievements();
  EXPECT_TRUE(Active("Games Service Manager/Achievements"));
}
