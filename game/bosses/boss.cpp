#include "game/bosses/boss.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(Boss) {
  t.method("PauseBoss", &Boss::PauseBoss);
  t.method("ResumeBoss", &Boss::ResumeBoss);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("Boss", "currentBoss", &Boss::currentBoss);
  return true;
}();
