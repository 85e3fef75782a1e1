#pragma once
// Removes the platforms of one holder that run into it (the endless parkour's spent parts).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class PlatformDestroyTrigger : public eng::Component {
 public:
  eng::Handle<eng::Object> platformsHolder;

  void OnTriggerEnter(eng::Collider& other) override;
};
