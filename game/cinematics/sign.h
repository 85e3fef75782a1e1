#pragma once
// A sign: inside its trigger a prompt shows, and the attack press reads its text out as a dialogue
// shot from its camera marker. Child 0 is the camera marker, child 1 the prompt bubble.
#include "engine/core/component.h"

#include <cstdint>
#include <string>

class Sign : public eng::Component {
 public:
  static constexpr float kLeaveDistance = 50;  // squared: farther than this counts as gone

  bool playerIn = false;
  std::string text = "[Default Text]";
  std::string characterName = "sign";
  std::uint8_t pitch = 100;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  eng::Object* Prompt() const;
  void ShowPrompt(bool show) const;
};
