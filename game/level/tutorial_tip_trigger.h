#pragma once
// A hub zone that shows a tutorial hint when the bear walks in.
#include "engine/core/component.h"

#include <string>

class TutorialTipTrigger : public eng::Component {
 public:
  std::string text;  // translation key

  void OnTriggerEnter(eng::Collider& other) override;
};
