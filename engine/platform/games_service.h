#pragma once
// The games service as the game sees it: the local player's sign-in, achievement progress,
// leaderboard scores, their screens, and saved games kept by name with a played time, a
// description and a cover picture. Answers come through the given callbacks on the game thread
// (possibly before the call returns). A networked provider and the desktop's local files both
// sit behind this.
#include "engine/platform/resources.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// What the service tells about one saved game.
struct SavedGameInfo {
  std::string name;
  std::string description;
  std::int64_t playedSeconds = 0;
  std::string modified;  // local date and time of the last commit, "YYYY-MM-DD HH:MM:SS"
  bool hasCover = false;
};

// The changes a commit makes beside the data.
struct SavedGameUpdate {
  std::int64_t playedSeconds = 0;
  std::string description;
  std::optional<Image> cover;  // a PNG is kept of it
};

// An opened saved game: what a read or a commit names.
struct SavedGame {
  std::string name;
  SavedGameInfo info;
  bool isOpen = false;
  bool existed = false;  // it held a commit before this open
};

// One row of a leaderboard.
struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
};

class GamesService {
 public:
  virtual ~GamesService() = default;
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // The player signed in on an earlier run, so a sign-in needs no question (a start past the
  // title screen may sign in silently).
  virtual bool RemembersSignIn() const { return false; }

  // Progress in percent (0-100); a service keeps the highest reported.
  virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done = {}) = 0;
  virtual void ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool)> done = {}) = 0;
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboard(const std::string& leaderboard) = 0;

  // The picker; `chosen` gets the chosen game's name, or nothing when it was closed.
  virtual void ShowSavedGames(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                              std::function<void(std::optional<std::string> chosen)> chosen) = 0;
  // Opens a saved game by name (a new one when none has it), resolving conflicts by the longest
  // played time.
  virtual void OpenSavedGame(const std::string& name, std::function<void(std::optional<SavedGame>)> done) = 0;
  virtual void ReadSavedGame(const SavedGame& game,
                             std::function<void(std::optional<std::vector<std::uint8_t>>)> done) = 0;
  virtual void CommitSavedGame(const SavedGame& game, std::vector<std::uint8_t> data, SavedGameUpdate update,
                               std::function<void(bool)> done) = 0;
};

}  // namespace eng
