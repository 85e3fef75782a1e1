/*
 * Starts a track, with or without an intro. Play fires the intro as a one-shot and schedules the
 * source's own clip on the same audio clock, at the time LoopStart works out.
 */
#include "game/level/music_loop_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

TWK_COMPONENT(MusicLoopController) {
  t.field("_source", &MusicLoopController::_source);
  t.field("introClip", &MusicLoopController::introClip);
  t.field("bpm", &MusicLoopController::bpm);
  t.field("introBeatOffset", &MusicLoopController::introBeatOffset);
  t.method("Play", &MusicLoopController::Play);
}

double MusicLoopController::LoopStart(double now) const {
  // At 120 bpm a beat lasts 0.5 s, so an 8 s intro with an offset of 2 beats starts the loop at
  // now + 8 - 1 = now + 7. A bpm of zero or less drops the offset instead of dividing by it.
  const double beat = bpm > 0 ? 60.0 / bpm : 0.0;
  return now + (introClip ? introClip->length() : 0.0) - beat * introBeatOffset;
}

void MusicLoopController::Play() {
  if (!_source) _source = GetComponent<eng::AudioSource>();
  eng::AudioSource* source = _source.get();
  if (!source) return;
  if (!introClip) {
    source->Play();
    return;
  }
  source->PlayOneShot(introClip);
  source->PlayScheduled(LoopStart(eng::Audio::dspTime()));
}
