/*
 * Matches a board's stickers to the current save once, at Start; later changes to the save do not
 * show until then. The order of the children matters, because a child's index is its bear's place
 * within the level.
 */
#include "game/progression/board_stickers.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/components.h"
#include "game/core/save_manager.h"
#include "game/progression/hub_manager.h"

#include <algorithm>

TWK_COMPONENT(BoardStickers) {
  t.field("levelID", &BoardStickers::levelID);
  t.field("goldSticker", &BoardStickers::goldSticker);
}

void BoardStickers::Start() {
  const SaveGame& save = SaveManager::GetCurrentSave();
  const int n = std::min(HubManager::BearsPerLevel, object().childCount());
  for (int i = 0; i < n; ++i) {
    // With eight bears a level, child 3 of level 2 is bear 19.
    const int b = HubManager::BearsPerLevel * levelID + i;
    eng::Object* sticker = object().child(i);
    // A bear beyond the end of the saved list counts as not freed.
    const bool freed = b >= 0 && b < static_cast<int>(save.savedBears.size()) && save.savedBears[b];
    if (!freed) {
      sticker->SetActive(false);
      continue;
    }
    const int best = b < static_cast<int>(save.bestTimes.size()) ? save.bestTimes[b] : 0;
    if (goldSticker && HubManager::IsGoldBear(b, best))
      for (auto* r : sticker->GetComponentsInChildren<eng::MeshRenderer>(true)) r->setSharedMaterial(goldSticker);
  }
}
