#pragma once
// The hub's manager: places the player on arrival (at the point named by the scene just left, or
// in the first-visit intro), shows the freed bears dressed in their looks, fills the level panel
// with each level's eight bears and their times, shows the stickers found, opens and closes the
// hub's character panels and its tip box, and plays the ending after the credits. It also owns
// the process-wide table of the 32 rescued bears that the save and the cages index by row.
//
// The hub's panels ("Start Level", "Hive", "Shop", "Verereziz", "Tutorial Tip", "Logo") are the
// manager's children; the hub's places ("Bears", "Respawn Points", "Intro Objects", ...) are
// scene roots.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/core/save_layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Object;
}
class LevelEntrance;
class CutsceneAnimationController;
class BearCosmetics;

// One rescued bear: its id (1 to 32, its row plus one), gold time in whole seconds (from the save
// layout's table) and the unlock ids it wears in the hub and in its cage (0 = none). Constant
// data: copies are plain values.
struct NPCBearData {
  int bearId;
  int goldTime;
  int headItem;
  int bodyItem;
  int skin;

  // "char_bear_" and the id on two digits.
  std::string GetNameKey() const;
  std::string GetName() const;
  // A best time (hundredths) beats the gold time; a bear never timed (0) is never gold.
  bool IsGold(int bestTime) const;
};

class HubManager : public eng::Component {
 public:
  static constexpr int BearCount = save_layout::kBearCount;
  static constexpr int BearsPerLevel = save_layout::kBearsPerLevel;
  static constexpr int HiveLevelID = 200;

  static inline eng::Handle<HubManager> instance;
  // Where the next hub visit places the player: "" the default, "1" to "4" a level's exit,
  // "Hive", "Arcade", "Mission". Cleared on arrival.
  static inline std::string respawnPoint;
  // The game was finished in the hive: the next arrival shows the ending.
  static inline bool shouldLoadEndingScene = false;
  // The entrance whose panel was opened last; none after the hub was left.
  static inline eng::Handle<LevelEntrance> lastPlatform;

  // Row index = bear index of the save's lists; level L holds rows 8(L-1) to 8(L-1)+7.
  static const std::array<NPCBearData, BearCount> bearsData;
  static const std::array<std::string, BearCount> leaderboardsIds;

  std::uint8_t bearCount = 8;  // rows of the level panel
  std::string normalRow, goldRow;  // row pictures
  eng::Color evenRowColor = eng::Color::White(), oddRowColor = eng::Color::White();
  eng::Color goldEvenRowColor = eng::Color::White(), goldOddRowColor = eng::Color::White();
  std::vector<std::string> levelPreview;     // one picture per level
  std::vector<std::string> stickersPreview;  // one picture per sticker
  std::string hiddenSticker;                 // a sticker not yet found
  bool shopOpened = false;                   // a character panel is open
  eng::Handle<CutsceneAnimationController> introCutscene;
  eng::Handle<eng::Object> endingScene;  // its first child marks the player's place
  std::string lastText;                  // the tip key shown last
  std::string speedrunBoardUrl = "https://www.speedrun.com/tumblewick";  // the levels' pages follow

  // The gold test for bear index i; false outside the table.
  static bool IsGoldBear(int bearIndex, int bestTime);
  // Posts a run time (milliseconds) to the leaderboard of bear index bearID.
  static void SetBearLeaderboard(int bearID, int time);

  // ---- the level entrances' panels ----
  void InitLevelUI(int levelID);
  void InitHiveUI();
  void StartLevel();
  void CancelLevelStart();

  // ---- character panels and small actions ----
  void OpenShop(const std::string& shopName);
  void CancelShop(const std::string& shopName);
  // Shows, changes or (with "") hides the tip box; the same key again replays nothing.
  void TutorialTip(const std::string& key);
  void HubIntroCinematic();
  void TriggerTutorialHelp();
  void CloseCoinDetectorWindow();
  void OpenSpeedrunWebsite();
  void ShowBearLeaderboard(int bearID);
  void LoadEndingScene();
  // The speedrun board's page of a level (1 to 4); "" for any other.
  std::string SpeedrunPage(int levelID) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Object* Panel(std::string_view name) const;
  void PlacePlayerAtRespawn();
  void ShowFreedBears() const;
  void BuildBearTable() const;
  void ShowStickers() const;
  void ReportGoldAndStickers() const;
  void ShowLevel4Scenery() const;
  void StartFirstVisit();
  void FillBearRow(eng::Object* row, int r, int bear) const;
  void FillPanelStickers(eng::Object* panel, int levelID) const;
  eng::Routine IntroRoutine();
};
