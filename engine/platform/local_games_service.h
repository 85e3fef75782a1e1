#pragma once
// The games service of a desktop build: files in the data folder, no network. A local profile
// signs in (or is told to fail); achievements and leaderboards live in "games_service.json";
// saved games are files of the folder "cloud": "<name>.json" (the data), "<name>.meta.json"
// (description, played time, time of the commit) and "<name>.png" (the cover), so a copy made
// in one run can be read in a later one. The screens are the game's: the Show calls hand the
// rows to the callbacks, which default to doing nothing.
#include "engine/platform/games_service.h"

#include <map>
#include <string>

namespace eng {

class LocalGamesService : public GamesService {
 public:
  static inline const char* const kStateFile = "games_service.json";
  static inline const char* const kCloudFolder = "cloud";
  // Rows kept per leaderboard.
  static constexpr int kLeaderboardRows = 10;
  // Saved-game names become file names: letters, digits, '_' and '-' only, at most this long.
  static constexpr std::size_t kMaxNameLength = 64;

  struct Achievement {
    std::string id;
    double percent = 0;
  };

  // The profile's answer to a sign-in; also "failSignIn" in the state file.
  bool failSignIn = false;
  // Leaderboard scores rank lowest first (times); false ranks highest first.
  bool lowerIsBetter = true;

  std::function<void(const std::vector<Achievement>&)> onShowAchievements = [](const auto&) {};
  std::function<void(const std::string& id, const std::vector<LeaderboardEntry>&)> onShowLeaderboard =
      [](const auto&, const auto&) {};
  // The picker: the games to list (newest first, at most maxShown), and where the choice goes.
  std::function<void(const std::string& title, const std::vector<SavedGameInfo>& games, bool allowDelete,
                     std::function<void(std::optional<std::string>)> chosen)>
      onShowSavedGames = [](const auto&, const auto&, bool, auto chosen) { chosen(std::nullopt); };

  void Authenticate(std::function<void(bool success)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  // The profile's "signedIn", set by every successful sign-in.
  bool RemembersSignIn() const override;
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done = {}) override;
  void ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool)> done = {}) override;
  void ShowAchievements() override;
  void ShowLeaderboard(const std::string& leaderboard) override;
  void ShowSavedGames(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                      std::function<void(std::optional<std::string> chosen)> chosen) override;
  void OpenSavedGame(const std::string& name, std::function<void(std::optional<SavedGame>)> done) override;
  void ReadSavedGame(const SavedGame& game,
                     std::function<void(std::optional<std::vector<std::uint8_t>>)> done) override;
  void CommitSavedGame(const SavedGame& game, std::vector<std::uint8_t> data, SavedGameUpdate update,
                       std::function<void(bool)> done) override;

  // The picker's deletion: the game's three files go.
  bool DeleteSavedGame(const std::string& name);

  // What the files hold now (read again on every call).
  std::string PlayerName() const;
  std::vector<Achievement> Achievements() const;
  std::vector<LeaderboardEntry> Leaderboard(const std::string& id) const;
  // Newest first.
  std::vector<SavedGameInfo> SavedGames() const;

  static bool IsValidName(const std::string& name);
  static std::string CloudFolder();
  static std::string StatePath();

 private:
  bool signedIn_ = false;
};

}  // namespace eng
