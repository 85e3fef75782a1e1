#pragma once
// A music track with an intro: the intro plays once and the track's own clip is scheduled on the
// audio clock so that its loop begins `introBeatOffset` beats before the intro ends. Without an
// intro the source simply plays.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AudioSource;
}

class MusicLoopController : public eng::Component {
 public:
  eng::Handle<eng::AudioSource> _source;  // its own when unset
  eng::AudioClipPtr introClip;
  int bpm = 120;
  int introBeatOffset = 0;

  void Play();
  // Audio-clock time at which the loop starts for an intro started at `now`.
  double LoopStart(double now) const;
};
