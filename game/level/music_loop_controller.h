#pragma once
// A music track's intro-and-loop player. So far only the start the music manager asks for,
// which plays the track's source from its start; the beat-aligned loop comes later.
#include "engine/core/component.h"

class MusicLoopController : public eng::Component {
 public:
  void Play();
};
