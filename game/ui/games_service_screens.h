#pragma once
// The desktop games service's own screens, drawn over any scene from the persistent service
// object: the achievement list with each one's progress, a leaderboard's best runs, and the
// saved-game picker of the title's cloud load (choose a copy, delete one, or close).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/games_service.h"
#include "engine/platform/local_games_service.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Text;
}  // namespace eng

class GamesServiceScreens : public eng::Component {
 public:
  eng::Handle<eng::Object> achievementsScreen;
  eng::Handle<eng::Object> achievementRows;  // one child a row: texts "Name", "Progress", image "Bar/Fill"
  eng::Handle<eng::Object> leaderboardScreen;
  eng::Handle<eng::Text> leaderboardTitle;
  eng::Handle<eng::Text> leaderboardRows;  // one line a run
  eng::Handle<eng::Object> pickerScreen;
  eng::Handle<eng::Object> pickerRows;  // one child a row: a button with texts "Name", "Info" and a "Delete" button
  eng::Handle<eng::Text> pickerTitle;
  eng::Handle<eng::Text> pickerEmpty;  // shown when there is no copy

  // The picker's deletion; true when the copy is gone. Defaults to refusing.
  std::function<bool(const std::string& name)> onDelete = [](const std::string&) { return false; };

  void ShowAchievements(const std::vector<eng::LocalGamesService::Achievement>& progress);
  void ShowLeaderboard(const std::string& id, const std::vector<eng::LeaderboardEntry>& rows);
  void ShowSavedGames(const std::string& title, const std::vector<eng::SavedGameInfo>& games, bool allowDelete,
                      std::function<void(std::optional<std::string>)> chosen);
  // A button's way to the service's achievement list (nothing while signed out).
  void OpenAchievements();
  void CloseAchievements();
  void CloseLeaderboard();
  // Closing the picker is a choice of nothing.
  void ClosePicker();
  void Choose(int row);
  void Delete(int row);

  bool IsPickerOpen() const;

  void Awake() override;

 private:
  void FillPicker();
  void Open(eng::Object* screen);
  void Close(eng::Object* screen);

  std::vector<eng::SavedGameInfo> games_;
  bool allowDelete_ = false;
  std::function<void(std::optional<std::string>)> chosen_;
};
