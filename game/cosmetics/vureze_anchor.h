#pragma once
// An item that carries the companion (the turtle shell): the companion moves onto the item's
// anchor while it is worn and back onto the body afterwards.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/cosmetics/cosmetic_events.h"

class VurezeAnchor : public eng::Component, public ICosmeticEvents {
 public:
  eng::Handle<eng::Object> vurezeAnchor;  // scene: where the companion sits on the item
  eng::Handle<eng::Object> _vureze;

  void OnCosmeticEquip(BearCosmetics& bear) override;
  void OnCosmeticRemoved(BearCosmetics& bear) override;
};
