#pragma once
// A button's select and click sounds: flat one-shots at half volume, higher when the pad selects
// the button, lower when the pointer clicks it.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/ui/event_system.h"

class ButtonFX : public eng::Component, public eng::ISelectHandler, public eng::IPointerClickHandler {
 public:
  eng::AudioClipPtr sound;

  void OnSelect(eng::BaseEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;

 private:
  void Play(float minPitch, float maxPitch) const;
};
