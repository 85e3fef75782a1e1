#pragma once
// The tiny bear: shrinks its wearer. On the player it keeps the model small after the player's
// own after-frame step, which sets the model's scale every frame (hence the late execution
// order), and raises the player's sounds.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/cosmetics/cosmetic_events.h"

class BearScaler : public eng::Component, public ICosmeticEvents {
 public:
  static constexpr int kExecutionOrder = 100;  // after the player's after-frame step
  float scaleFactor = 0.5f;                    // scene
  eng::Vec3 _startScale{1.0f};
  bool _isPlayer = false;

  void OnCosmeticEquip(BearCosmetics& bear) override;
  void OnCosmeticRemoved(BearCosmetics& bear) override;
  void LateUpdate() override;
};
