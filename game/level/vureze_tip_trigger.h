#pragma once
// A one-shot zone: the companion's tip bubble shows its text when the bear walks in, unless tips
// are switched off or a daily mission runs here.
#include "engine/core/component.h"

#include <string>

class VurezeTipTrigger : public eng::Component {
 public:
  // Tips are shown (the "vurezeTips" setting).
  static inline bool activated = true;

  std::string text;  // translation key

  void OnTriggerEnter(eng::Collider& other) override;
};
