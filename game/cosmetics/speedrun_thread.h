#pragma once
// A thread that stays with the bear: the item's first child moves onto the wearer on equip and
// goes when the item is taken off.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/cosmetics/cosmetic_events.h"

class SpeedrunThread : public eng::Component, public ICosmeticEvents {
 public:
  eng::Handle<eng::Object> _thread;

  void OnCosmeticEquip(BearCosmetics& bear) override;
  void OnCosmeticRemoved(BearCosmetics& bear) override;
};
