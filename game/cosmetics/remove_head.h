#pragma once
// An item that replaces the head: the head's mesh and eyes are hidden while it is worn.
#include "engine/core/component.h"
#include "game/cosmetics/cosmetic_events.h"

class RemoveHead : public eng::Component, public ICosmeticEvents {
 public:
  void OnCosmeticEquip(BearCosmetics& bear) override;
  void OnCosmeticRemoved(BearCosmetics& bear) override;

 private:
  void ShowHead(bool show) const;
};
