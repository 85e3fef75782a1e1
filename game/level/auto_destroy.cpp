/*
 * Scales the volume once at start and schedules the removal; a negative time counts as zero.
 */
#include "game/level/auto_destroy.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "game/core/game_manager.h"

#include <algorithm>

TWK_COMPONENT(AutoDestroy) {
  t.field("time", &AutoDestroy::time);
}

// A draw of 95 gives pitch 0.95. If max is not above min, min itself is used.
void AutoDestroy::SoundFX(int min, int max) {
  if (eng::AudioSource* source = GetComponent<eng::AudioSource>())
    source->pitch = static_cast<float>(max > min ? eng::Random::Range(min, max) : min) / 100.0f;
}

void AutoDestroy::Start() {
  if (eng::AudioSource* source = GetComponent<eng::AudioSource>()) source->volume *= GameManager::sfxVolume;
  eng::World().Destroy(&object(), std::max(0.0f, time));
}
