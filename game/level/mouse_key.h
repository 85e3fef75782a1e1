#pragma once
// A mouse holding a key: bring it the bottle cap and it lets the real key up.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class MouseKey : public eng::Component {
 public:
  eng::Handle<eng::Object> bottleCap;
  eng::Handle<eng::Object> handKey;  // the key drawn in its hand
  eng::Handle<eng::Object> realKey;

  void OnTriggerEnter(eng::Collider& other) override;
};
