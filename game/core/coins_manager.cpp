#include "game/core/coins_manager.h"

#include "engine/core/reflect.h"
#include "game/core/ads_manager.h"
#include "game/core/save_manager.h"

TWK_COMPONENT(CoinsManager) {
  t.single();
  t.state("_currentCoinCount", &CoinsManager::_currentCoinCount);
  t.method("SaveCoins", &CoinsManager::SaveCoins);
}

void CoinsManager::SaveCoins() {
  AddTotalCoinCount(_currentCoinCount * (AdsManager::coinsDoubled ? 2 : 1));
  _currentCoinCount = 0;
  AdsManager::coinsDoubled = false;
}

void CoinsManager::AddTotalCoinCount(int n) {
  SaveManager::GetCurrentSave().coins += n;
  SaveManager::SaveFileToDisk();
}

void CoinsManager::SubTotalCoinCount(int n) {
  SaveGame& slot = SaveManager::GetCurrentSave();
  if (slot.coins < n) return;
  slot.coins -= n;
  SaveManager::SaveFileToDisk();
}

int CoinsManager::GetTotalCoinCount() { return SaveManager::GetCurrentSave().coins; }
