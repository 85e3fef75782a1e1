/*
 * Shrinks a bear by one of two routes, chosen on equip and remembered in _isPlayer. Other bears
 * have their own transform scaled once and restored on removal. For the player, equipping only
 * sets a flag and shrinks the run dust, and LateUpdate scales the model.
 */
#include "game/cosmetics/bear_scaler.h"

#include "engine/core/reflect.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(BearScaler) {
  t.order(BearScaler::kExecutionOrder);
  t.field("scaleFactor", &BearScaler::scaleFactor);
  t.state("_startScale", &BearScaler::_startScale);
  t.state("_isPlayer", &BearScaler::_isPlayer);
}

namespace {
void SetDustScale(PlayerController& p, float s) {
  if (eng::Object* dust = p.runParticles.get()) dust->transform().setLocalScale(eng::Vec3(s));
}
}  // namespace

void BearScaler::OnCosmeticEquip(BearCosmetics& bear) {
  _isPlayer = bear.isPlayer;
  if (_isPlayer) {
    if (PlayerController* p = PlayerController::instance.get()) {
      p->hasTinyBearCosmetic = true;
      SetDustScale(*p, scaleFactor);
    }
    return;
  }
  // Saved before scaling so that removal can restore it: 0.8 with a factor of 0.5 becomes 0.4,
  // then 0.8 again.
  _startScale = bear.transform().localScale();
  bear.transform().setLocalScale(_startScale * scaleFactor);
}

void BearScaler::OnCosmeticRemoved(BearCosmetics& bear) {
  bear.transform().setLocalScale(eng::Vec3(1.0f));
  if (!_isPlayer) {
    bear.transform().setLocalScale(_startScale);
    return;
  }
  if (PlayerController* p = PlayerController::instance.get()) {
    SetDustScale(*p, 1.0f);
    p->hasTinyBearCosmetic = false;
  }
}

void BearScaler::LateUpdate() {
  if (!_isPlayer) return;
  PlayerController* p = PlayerController::instance.get();
  if (!p || p->object().childCount() == 0) return;
  // The player's step leaves the model at 1, or at 0 while it blinks or the camera is too close:
  // scale that, so the tiny bear still blinks and still hides.
  eng::Transform& model = p->object().child(0)->transform();
  // Testing for zero instead of multiplying the current scale avoids compounding: 0.5 left from an
  // earlier frame gives 0.5 again, not 0.25.
  const float own = model.localScale().x > 0.0f ? 1.0f : 0.0f;
  model.setLocalScale(eng::Vec3(own * scaleFactor));
}
