#pragma once
// Glasses that play a tune at the music volume, with a second pair moved onto the companion's
// head. Only the first pair to start plays.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AudioSource;
}

class MusicGlasses : public eng::Component {
 public:
  static inline eng::Handle<MusicGlasses> instance;
  eng::Handle<eng::Object> vurezeGlasses;  // scene: the companion's pair, part of the item
  eng::Handle<eng::AudioSource> music;
  bool shouldMakeMusic = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
