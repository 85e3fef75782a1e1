#pragma once
// The hub's area-unlock cinematics. So far only their prices, whose count sizes the save's
// `unlockCinematic` list.
#include "engine/core/component.h"
#include "game/core/save_layout.h"

#include <array>

class HubUnlockCinematic : public eng::Component {
 public:
  // Freed bears needed per unlock, in unlock order.
  static constexpr std::array<int, save_layout::kUnlockCinematicCount> prices = {6, 22, 4, 8, 12};

  static int GetUnlockCount() { return static_cast<int>(prices.size()); }
};
