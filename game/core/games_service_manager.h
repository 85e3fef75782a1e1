#pragma once
// The games service: sign-in at the title, achievement progress, leaderboard scores and their
// screens, and cloud copies of the whole save record ("AUTOSAVE" after every commit, manual
// copies with a screenshot cover from the title, and the picker whose copy replaces the local
// save). The platform service sits behind eng::GamesService: the desktop's local files
// (eng::LocalGamesService) unless a test gives another. Every operation does nothing while the
// player is signed out.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/platform/clock.h"
#include "engine/platform/games_service.h"
#include "engine/render/texture.h"

#include <array>
#include <memory>
#include <string>

namespace eng {
class LocalGamesService;
}  // namespace eng

class GamesServiceManager : public eng::Component {
 public:
  static inline eng::Handle<GamesServiceManager> instance;
  static inline bool isLogged = false;

  // Achievement identifiers, by role.
  static inline const std::string achievementFirstBear = "achievement_first_bear";
  static inline const std::string achievement10Bears = "achievement_10_bears";
  static inline const std::string achievement20Bears = "achievement_20_bears";
  static inline const std::string achievementFirstGoldBear = "achievement_first_gold_bear";
  static inline const std::string achievement20GoldBears = "achievement_20_gold_bears";
  static inline const std::string achievementAllStickers = "achievement_all_stickers";
  static inline const std::string achievementArcadeCoins = "achievement_arcade_500_coins";
  // Every achievement, in the order the achievement screen lists them (each id is also the
  // translation key of its name).
  static const std::array<std::string, 6> kAchievements;

  static inline const char* const kAutoSaveName = "AUTOSAVE";
  static inline const char* const kPickerTitle = "Select saved game";
  static constexpr int kPickerMaxShown = 6;
  static constexpr int kCoverWidth = 1024;  // px
  static constexpr int kCoverHeight = 567;  // px
  // The interface hidden while the cover is taken.
  static inline const char* const kCanvasName = "Canvas";

  // The last cloud write asked for (each write keeps its own copy of these; see CloudWrite).
  eng::SavedGame gameMeta;
  std::string filename;
  bool isAutoSave = true;
  eng::TextureRef screenshot;

  // ---- sign-in ----
  // Asks the service to sign the local player in; the title shows the wait and the answer.
  void SignIn();
  void OnSignedIn(bool success);
  // The title's sign-in button: a new sign-in only while signed out.
  void TryLogin();

  // ---- achievements and leaderboards ----
  static void ShowAchievements();
  // 100 % progress.
  static void UnlockAchievement(const std::string& id);
  // clamp(value, 0, max) x 100 / max percent, not rounded; 0 for a max of 0 or less.
  static void SetAchievementValue(const std::string& id, int value, int max);
  static double AchievementPercent(int value, int max);
  static void PostToLeaderboard(const std::string& id, int score);
  static void ShowLeaderboard(const std::string& id);

  // ---- cloud copies ----
  // The picker (title screen); the chosen copy replaces the local save and the title reloads.
  void ShowSaveUI();
  // A manual copy with a cover (title screen).
  void SaveToCloud();
  // The automatic copy of the whole save, asked for by every save commit.
  virtual void AutoSaveToCloud();
  // The manual copy's name for the present moment: "TWK" and the local date and time fields
  // without padding (2024-03-05 09:07:02 gives TWK2024359702).
  std::string GetFilename() const;
  static std::string FilenameFor(const eng::LocalTime& t);
  // The text the cloud copies carry in their description.
  static std::string DateTimeText(const eng::LocalTime& t);

  // The platform service; Awake makes the local one. Not owned when set here.
  void SetService(eng::GamesService* service);
  eng::GamesService* service() const { return service_; }
  eng::LocalGamesService* localService() const { return local_.get(); }

  // The platform calls behind the static reports (tests record them).
  virtual void ReportAchievement(const std::string& id, double percent);
  virtual void ReportScore(const std::string& id, int score);
  virtual void DisplayLeaderboard(const std::string& id);
  virtual void DisplayAchievements();

  GamesServiceManager();
  ~GamesServiceManager() override;
  // The first service object survives scene loads; a later one removes itself.
  void Awake() override;
  // A start past the title (the runner's --scene) signs in silently when the player signed in
  // on an earlier run.
  void Start() override;

 private:
  struct CloudWrite;
  void OpenForWrite(std::shared_ptr<CloudWrite> write, int attempt);
  void Commit(std::shared_ptr<CloudWrite> write);
  void EndWrite(const CloudWrite& write, bool ok);
  void LoadCloudCopy(const std::string& name);
  void LoadFailed(const std::string& why);
  eng::Routine TakeCover(std::shared_ptr<CloudWrite> write);
  void ConnectScreens();

  std::unique_ptr<eng::LocalGamesService> local_;
  eng::GamesService* service_ = nullptr;
  static inline bool signInTried_ = false;
};
