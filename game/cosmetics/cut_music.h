#pragma once
// Silence while worn by the player: the music stops and no track plays until it is taken off.
// Bears on the title or in the hub wearing it leave the music alone.
#include "engine/core/component.h"
#include "game/cosmetics/cosmetic_events.h"

class CutMusic : public eng::Component, public ICosmeticEvents {
 public:
  static inline bool shouldCut = false;
  bool _cutting = false;  // this copy set the cut

  void OnCosmeticEquip(BearCosmetics& bear) override;
  void OnCosmeticRemoved(BearCosmetics& bear) override;
  void OnDestroy() override;

 private:
  void Release();
};
