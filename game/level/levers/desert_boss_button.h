#pragma once
// A floor button of the desert boss arena: the bear stepping on it replays the blocking object's
// animation, unless that animation is still running.
#include "engine/anim/animator.h"
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class DesertBossButton : public eng::Component {
 public:
  eng::Handle<eng::ClipPlayer> block;  // the blocking object's animation
  eng::AudioClipPtr sound;

  void OnTriggerEnter(eng::Collider& other) override;
};
