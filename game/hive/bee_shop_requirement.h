#pragma once
// The rows of the hive's bee shop: each names a reward of the catalogue and the task that earns
// it (all bears of a level freed, the final boss beaten, a gold time on every bear).
#include <memory>
#include <string>
#include <vector>

class Cosmetic;

class BeeShopRequirement {
 public:
  BeeShopRequirement(int itemUnlockId, std::string unlockText)
      : _itemUnlockId(itemUnlockId), unlockText(std::move(unlockText)) {}
  virtual ~BeeShopRequirement() = default;

  int _itemUnlockId = 0;  // catalogue id of the reward
  std::string unlockText;  // translation key of the task

  virtual std::string ToString() const;
  virtual bool IsUnlocked() const { return false; }
  const Cosmetic* GetCosmetic() const;

  // The gallery's six rows, in order.
  static std::vector<std::unique_ptr<BeeShopRequirement>> DefaultRows();
};

// All eight bears of a level (0-based) freed in the current slot.
class SaveBearRequirement : public BeeShopRequirement {
 public:
  static constexpr const char* kText = "hive_task_level";
  SaveBearRequirement(int itemUnlockId, int levelID, std::string levelName)
      : BeeShopRequirement(itemUnlockId, kText), _levelID(levelID), _levelName(std::move(levelName)) {}
  int _levelID = 0;
  std::string _levelName;  // translation key of the level's name
  std::string ToString() const override;
  bool IsUnlocked() const override;
};

class FinishGameRequirement : public BeeShopRequirement {
 public:
  static constexpr const char* kText = "hive_task_boss";
  explicit FinishGameRequirement(int itemUnlockId) : BeeShopRequirement(itemUnlockId, kText) {}
  bool IsUnlocked() const override;
};

class GoldBearsRequirement : public BeeShopRequirement {
 public:
  static constexpr const char* kText = "hive_task_gold";
  explicit GoldBearsRequirement(int itemUnlockId) : BeeShopRequirement(itemUnlockId, kText) {}
  bool IsUnlocked() const override;
};
