#pragma once
// An object the bear carries in its hands and may drop into a socket. While carried a spring
// pulls it toward the bear (harder when it swings away); too far away it is dropped.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace eng {
class Rigidbody;
}

class GrabbableObject : public eng::Component {
 public:
  eng::Handle<eng::Rigidbody> body;
  eng::AudioClipPtr hitSound;           // optional
  eng::Handle<eng::Object> snapTarget;  // optional: the socket
  eng::Vec3 startForce{0.0f};
  bool isGrabed = false;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnCollisionEnter(const eng::Collision& c) override;
};
