#include "game/level/music_loop_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(MusicLoopController) { t.method("Play", &MusicLoopController::Play); }

void MusicLoopController::Play() {
  if (auto* source = GetComponent<eng::AudioSource>()) source->Play();
}
