/*
 * Holds an arrow above the player and turns it to the nearest active coin. Start reads the
 * process-wide flag once to switch the arrow on or off, and finds the object whose children are
 * the coins. LateUpdate then searches those children each frame, using CoinPos both to measure
 * distance and to aim.
 */
#include "game/level/coin_helper.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/coins_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(CoinHelper) {
  t.field("offset", &CoinHelper::offset);
  t.state("coinsHolder", &CoinHelper::coinsHolder);
}

// The lambda runs during static initialisation, which registers the flag without a call from
// elsewhere; the bool exists only to trigger it.
[[maybe_unused]] static const bool kCoinHelperStatics = [] {
  eng::RegisterStatic("CoinHelper", "boosterActive", &CoinHelper::boosterActive);
  return true;
}();

void CoinHelper::Start() {
  object().SetActive(boosterActive);
  // The scene's holder is a root object; the heads-up display's coin counter shares its name.
  eng::Object* holder = eng::World().FindPath("/Coins", true);
  coinsHolder = holder ? holder : eng::World().Find(paths::kCoins);
}

eng::Vec3 CoinHelper::CoinPos(int index) const {
  const eng::Object* holder = coinsHolder.get();
  if (!holder || index < 0 || index >= holder->childCount()) return eng::Vec3(0.0f);
  eng::Vec3 p = holder->child(index)->transform().position();
  // A coin at y -30 is aimed at as if it were at y 20; one at exactly -25 keeps its height.
  if (p.y < -25) p.y += 50;
  return p;
}

void CoinHelper::LateUpdate() {
  const CoinsManager* coins = CoinsManager::Instance();
  const eng::Object* holder = coinsHolder.get();
  const PlayerController* player = PlayerController::instance.get();
  if (!coins || coins->GetRemainingCoins() <= 0 || !holder || holder->childCount() == 0 || !player) {
    transform().setPosition(eng::Vec3(0, -100, 0));
    return;
  }
  const eng::Vec3 from = player->transform().position();
  int nearest = 0;
  float best = 0;
  bool found = false;
  for (int i = 0; i < holder->childCount(); ++i) {
    // Outside arcade mode a collected coin is only deactivated and remains a child, so it has to
    // be skipped.
    if (!holder->child(i)->activeSelf()) continue;
    const eng::Vec3 d = CoinPos(i) - from;
    const float sq = glm::dot(d, d);
    if (!found || sq < best) {
      best = sq;
      nearest = i;
      found = true;
    }
  }
  transform().setPosition(from + offset);
  transform().LookAt(CoinPos(nearest));
}
