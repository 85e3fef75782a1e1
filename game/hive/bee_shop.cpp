/*
 * Opens and closes the gallery, shows the selected reward with its task, and writes the chosen
 * cosmetic into the current save's worn list. A row's index ties everything together: the same
 * number picks the requirement, its tile and the selection that equipping acts on. Start copies
 * the worn outfit, and that copy is what ResetSkin restores and what OpenShop compares with.
 * Equipping and resetting both change the list, update the bear and end in CloseShop, the one
 * place where the open state is cleared.
 */
#include "game/hive/bee_shop.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/save_manager.h"
#include "game/core/twk_input.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/cosmetics/cosmetic.h"
#include "game/cosmetics/cosmetic_displayer.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_nav_manager.h"

#include <algorithm>

TWK_COMPONENT(BeeShop) {
  t.field("shopUI", &BeeShop::shopUI)
      .field("shopUICamera", &BeeShop::shopUICamera)
      .field("requirementItemDisplay", &BeeShop::requirementItemDisplay)
      .field("requirementItemName", &BeeShop::requirementItemName)
      .field("requirementText", &BeeShop::requirementText)
      .field("equipButton", &BeeShop::equipButton)
      .field("unequipButton", &BeeShop::unequipButton);
  t.state("_currentSelectionIndex", &BeeShop::_currentSelectionIndex)
      .state("_isShopOpen", &BeeShop::_isShopOpen)
      .state("_canExit", &BeeShop::_canExit)
      .state("isShopInit", &BeeShop::isShopInit);
  t.method("OpenShop", &BeeShop::OpenShop)
      .method("SelectItem", &BeeShop::SelectItem)
      .method("EquipCosmeticSelection", &BeeShop::EquipCosmeticSelection)
      .method("ResetSkin", &BeeShop::ResetSkin)
      .method("CloseShop", &BeeShop::CloseShop);
}

// The shop is not open yet, so this CloseShop hides its objects without switching the player UI
// on. Slots the save does not hold are copied as 0.
void BeeShop::Start() {
  CloseShop();
  const std::vector<std::int32_t>& worn = SaveManager::GetCurrentSave().equipedCosmetics;
  for (std::size_t i = 0; i < _startEquipedCosmetics.size(); ++i)
    _startEquipedCosmetics[i] = i < worn.size() ? worn[i] : 0;
}

void BeeShop::OpenShop() {
  GameManager* gm = GameManager::instance.get();
  if (gm) gm->TogglePlayerUI(false);
  if (UINavManager* nav = GameManager::GetNavManager()) {
    nav->useCameraSpaceUI = true;
    nav->SetSelectedObject(shopUI ? shopUI->Find("Exit") : nullptr, kSelectExitDelay);
  }
  TWKInput::SkipFrame();
  if (eng::Object* ui = shopUI.get()) ui->SetActive(true);
  if (eng::Object* cam = shopUICamera.get()) cam->SetActive(true);
  // The tiles are filled once, on the first opening.
  if (!isShopInit) {
    isShopInit = true;
    FillItems();
  }
  SelectItem(0);
  const std::vector<std::int32_t>& worn = SaveManager::GetCurrentSave().equipedCosmetics;
  const bool changed = !std::equal(_startEquipedCosmetics.begin(), _startEquipedCosmetics.end(), worn.begin(),
                                   worn.end());
  // The take-off button shows only if the worn list differs from the outfit copied in Start.
  if (eng::Button* off = unequipButton.get()) off->object().SetActive(changed);
  _isShopOpen = true;
  StartRoutine(AllowExit());
}

eng::Routine BeeShop::AllowExit() {
  co_await eng::WaitSeconds(kExitGuard);
  // The shop may have been closed during the wait; setting the flag then would let cancel act on a
  // closed shop.
  if (_isShopOpen) _canExit = true;
}

void BeeShop::FillItems() {
  eng::Object* items = shopUI ? shopUI->Find("Shop Window/Items") : nullptr;
  if (!items) return;
  // Stops at the shortest of six, the number of rows and the number of tiles, so neither list is
  // read past its end.
  const int count = std::min<int>(6, static_cast<int>(requirements.size()));
  for (int i = 0; i < count && i < items->childCount(); ++i) {
    auto* tile = items->child(i)->GetComponent<CosmeticDisplayer>();
    if (!tile) continue;
    tile->SetItemDisplay(requirements[static_cast<std::size_t>(i)]->GetCosmetic(), true);
    tile->SetLocked(!requirements[static_cast<std::size_t>(i)]->IsUnlocked());
  }
}

void BeeShop::SelectItem(int index) {
  if (UINavManager::PreventMultipleButtonPress()) return;
  // Comes before the index is stored, so a bad index leaves the old selection in place.
  if (index < 0 || index >= static_cast<int>(requirements.size())) return;
  _currentSelectionIndex = index;
  const BeeShopRequirement& row = *requirements[static_cast<std::size_t>(index)];
  const Cosmetic* reward = row.GetCosmetic();
  if (eng::Text* name = requirementItemName.get()) name->SetText(reward ? reward->GetName() : std::string());
  if (eng::Text* task = requirementText.get()) task->SetText(row.ToString());
  if (CosmeticDisplayer* preview = requirementItemDisplay.get()) preview->SetItemDisplay(reward, true);
  if (eng::Button* equip = equipButton.get()) equip->interactable = row.IsUnlocked();
}

void BeeShop::EquipCosmeticSelection() {
  if (_currentSelectionIndex < 0 || _currentSelectionIndex >= static_cast<int>(requirements.size())) return;
  const BeeShopRequirement& row = *requirements[static_cast<std::size_t>(_currentSelectionIndex)];
  const Cosmetic* reward = row.GetCosmetic();
  // Checks the lock again here, so equipping does not rely on the button having been disabled.
  if (!row.IsUnlocked() || !reward) return;
  std::vector<std::int32_t>& worn = SaveManager::GetCurrentSave().equipedCosmetics;
  const auto slot = static_cast<std::size_t>(reward->type);
  // The cosmetic's type is its slot number. With two entries and type 3 the list grows to four,
  // and the new slot 2 stays 0.
  if (worn.size() <= slot) worn.resize(slot + 1, 0);
  worn[slot] = reward->unlockId;
  DisplayOnPlayer(reward->unlockId, static_cast<int>(slot));
  CloseShop();
}

void BeeShop::ResetSkin() {
  std::vector<std::int32_t>& worn = SaveManager::GetCurrentSave().equipedCosmetics;
  // Replaces the whole list, leaving exactly four entries, which is why the loop below can index 0
  // to 3 without a check.
  worn.assign(_startEquipedCosmetics.begin(), _startEquipedCosmetics.end());
  for (int slot = 0; slot < 4; ++slot) DisplayOnPlayer(worn[static_cast<std::size_t>(slot)], slot);
  CloseShop();
}

void BeeShop::DisplayOnPlayer(std::int32_t id, int slot) const {
  PlayerController* player = PlayerController::instance.get();
  if (BearCosmetics* looks = player ? player->GetCosmeticsScript() : nullptr)
    looks->DisplayCosmetic(id, static_cast<Cosmetic::CosmeticType>(slot));
}

void BeeShop::CloseShop() {
  // Has to run before _isShopOpen is cleared below: the player UI comes back only when a shop was
  // really open.
  if (GameManager* gm = GameManager::instance.get(); gm && _isShopOpen) gm->TogglePlayerUI(true);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->useCameraSpaceUI = false;
  if (eng::Object* ui = shopUI.get()) ui->SetActive(false);
  if (eng::Object* cam = shopUICamera.get()) cam->SetActive(false);
  _isShopOpen = false;
  _canExit = false;
}

void BeeShop::Update() {
  // _canExit is false while the shop is closed and during the first quarter second, so cancel does
  // nothing then.
  if (_canExit && TWKInput::PressCancel()) CloseShop();
}
