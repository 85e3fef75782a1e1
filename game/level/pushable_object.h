#pragma once
// A heavy block the bear pushes by walking into it and knocks with its attack; it snaps into its
// socket when brought close, and can snap again once moved well away.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

#include <cstdint>

namespace eng {
class Rigidbody;
}

class PushableObject : public eng::Component {
 public:
  std::int32_t pushForce = 100;
  std::int32_t hitForce = 500;
  eng::Handle<eng::Rigidbody> body;
  eng::Handle<eng::Object> snapTarget;
  bool canSnap = true;
  eng::AudioClipPtr hitSound;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionStay(const eng::Collision& c) override;
  void OnCollisionEnter(const eng::Collision& c) override;
};
