#include "game/hive/playable_vureze.h"

#include "engine/core/reflect.h"

TWK_COMPONENT(PlayableVureze) {
  t.single();
  t.state("_activated", &PlayableVureze::_activated).state("_dir", &PlayableVureze::_dir);
}
