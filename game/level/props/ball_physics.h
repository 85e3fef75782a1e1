#pragma once
// A ball the bear kicks with its attack; it floats and drifts in water. A freshly made ball does
// not hit the bear for its first second.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <cstdint>

namespace eng {
class Rigidbody;
}

class BallPhysics : public eng::Component {
 public:
  std::int32_t force = 100;
  eng::Handle<eng::Rigidbody> body;
  eng::AudioClipPtr hitSound;

  void EnablePlayerCollision();

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

 private:
  bool ignoringPlayer_ = false;
};
