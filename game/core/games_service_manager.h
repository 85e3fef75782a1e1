#pragma once
// The games service (sign-in, achievements, leaderboards, cloud copies). So far the player is
// always signed out. The reporting operations work out what they report; the platform service
// behind them is reached through the instance's virtual hooks, and only while signed in.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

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

  // The automatic cloud copy of the whole save, asked for by every save commit; nothing while
  // signed out.
  virtual void AutoSaveToCloud();

  // 100 % progress.
  static void UnlockAchievement(const std::string& id);
  // clamp(value, 0, max) x 100 / max percent, not rounded.
  static void SetAchievementValue(const std::string& id, int value, int max);
  static void PostToLeaderboard(const std::string& id, int score);
  // Opens the platform's view of one leaderboard; nothing while signed out.
  static void ShowLeaderboard(const std::string& id);

  // The platform service; nothing on this build.
  virtual void ReportAchievement(const std::string& /*id*/, double /*percent*/) {}
  virtual void ReportScore(const std::string& /*id*/, int /*score*/) {}
  virtual void DisplayLeaderboard(const std::string& /*id*/) {}
};
