#pragma once
// The hub's manager. So far only the process-wide table of the 32 rescued bears, which the save
// record and the gold counts index by row.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/save_layout.h"

#include <array>
#include <string>

// One rescued bear: its id (1 to 32, in row order), gold time in whole seconds (from the save
// layout's table) and the unlock ids it wears in the hub (0 = none).
struct NPCBearData {
  int bearId;
  int goldTime;
  int headItem;
  int bodyItem;
  int skin;

  NPCBearData(int headItem, int bodyItem, int skin);

  // "char_bear_" and the id on two digits.
  std::string GetNameKey() const;
  std::string GetName() const;
  // A best time (hundredths) beats the gold time; a bear never timed (0) is never gold.
  bool IsGold(int bestTime) const;

  // Ids come from a counter that grows with every record built, so the table's order fixes them.
  static int nextBearId;
};

class HubManager : public eng::Component {
 public:
  static inline eng::Handle<HubManager> instance;
  // Where the next hub visit places the player: "" the default, "1" to "4" a level's exit,
  // "Hive", "Arcade", "Mission".
  static inline std::string respawnPoint;

  static constexpr int BearCount = save_layout::kBearCount;
  static constexpr int BearsPerLevel = save_layout::kBearsPerLevel;
  // Row index = bear index of the save's lists; level L holds rows 8(L-1) to 8(L-1)+7.
  static const std::array<NPCBearData, BearCount> bearsData;

  // The gold test for bear index i; false outside the table.
  static bool IsGoldBear(int bearIndex, int bestTime);
  // Posts a run time (milliseconds) to the leaderboard of bear index bearID.
  static void SetBearLeaderboard(int bearID, int time);

  // The hub's tutorial hint; an empty text clears it. Nothing yet.
  void TutorialTip(const std::string& /*text*/) {}

  void Awake() override { instance = this; }
};
