#pragma once
// The key arrow ("Key Helper"): after every frame it stands above the player and points at the
// ready bear gate, else at the cage of the carried key, else it is parked out of sight.
#include "engine/core/component.h"
#include "engine/math/math.h"

class KeyHelper : public eng::Component {
 public:
  static constexpr int kCageCount = 8;  // the level's cages: the first children of "Cages"
  static inline const eng::Vec3 kParked{0, -100, 0};

  bool activateHelp = true;  // the "keyHelp" setting
  bool hasKey = false;
  eng::Vec3 cagePos{0.0f};
  eng::Vec3 offset{0, 1.2f, 0};

  // Points at the cage of that bear: the cage's position raised by 2.8. A key with no cage among
  // the level's cages points nowhere.
  void SetCage(int keyID);
  void RemoveCage() { hasKey = false; }
  void ToggleHelp(bool activate) { activateHelp = activate; }

  void LateUpdate() override;
};
