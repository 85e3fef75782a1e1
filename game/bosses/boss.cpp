#include "game/bosses/boss.h"

#include "engine/core/reflect.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(Boss) {
  t.method("PauseBoss", &Boss::PauseBoss);
  t.method("ResumeBoss", &Boss::ResumeBoss);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("Boss", "currentBoss", &Boss::currentBoss);
  return true;
}();

void Boss::Awake() {
  GameManager::onGameOver.Listen(*this, [this] {
    if (currentBoss.get() == this) PauseBoss();
  });
  GameManager::onPlayerRevived.Listen(*this, [this] {
    if (currentBoss.get() == this) ResumeBoss();
  });
}
