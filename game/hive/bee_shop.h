#pragma once
// The hive's reward gallery: six special cosmetics, each shown with the task that earns it and
// worn once earned. Wearing one changes the slot in memory (written with the next save commit);
// taking it off restores the outfit of the scene's start.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/hive/bee_shop_requirement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class Text;
class Button;
}  // namespace eng

class CosmeticDisplayer;

class BeeShop : public eng::Component {
 public:
  static constexpr float kSelectExitDelay = 0.2f;  // seconds
  static constexpr float kExitGuard = 0.25f;       // seconds before cancel closes it
  static constexpr const char* kExit = "Shop/Exit";
  static constexpr const char* kItems = "Shop/Shop Window/Items";

  eng::Handle<eng::Object> shopUI;
  eng::Handle<eng::Object> shopUICamera;
  eng::Handle<CosmeticDisplayer> requirementItemDisplay;
  eng::Handle<eng::Text> requirementItemName, requirementText;
  eng::Handle<eng::Button> equipButton, unequipButton;
  int _currentSelectionIndex = 0;
  bool isShopInit = false;
  std::array<std::int32_t, 4> _startEquipedCosmetics{};
  bool _isShopOpen = false, _canExit = false;
  std::vector<std::unique_ptr<BeeShopRequirement>> requirements = BeeShopRequirement::DefaultRows();

  void OpenShop();
  void SelectItem(int index);
  void EquipCosmeticSelection();
  void ResetSkin();
  void CloseShop();

  void Start() override;
  void Update() override;

 private:
  eng::Routine AllowExit();
  void FillItems();
  void DisplayOnPlayer(std::int32_t id, int slot) const;
};
