#include "game/cosmetics/cut_music.h"

#include "engine/core/reflect.h"
#include "game/core/music_manager.h"
#include "game/cosmetics/bear_cosmetics.h"

TWK_COMPONENT(CutMusic) { t.state("_cutting", &CutMusic::_cutting); }

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CutMusic", "shouldCut", &CutMusic::shouldCut);
  return true;
}();

void CutMusic::OnCosmeticEquip(BearCosmetics& bear) {
  if (!bear.isPlayer) return;
  _cutting = true;
  shouldCut = true;
  if (MusicManager* m = MusicManager::Instance()) m->StopAll();
}

void CutMusic::OnCosmeticRemoved(BearCosmetics& /*bear*/) { Release(); }

// A copy that goes with its scene (or its bear) lifts the cut too, or no music would play again.
void CutMusic::OnDestroy() { Release(); }

void CutMusic::Release() {
  if (!_cutting) return;
  _cutting = false;
  shouldCut = false;
  if (MusicManager* m = MusicManager::Instance()) m->PlayDefault();
}
