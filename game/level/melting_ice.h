#pragma once
// An ice block that melts while something tagged "Hot" stays in its trigger (two seconds from
// full size) and then lets its key out.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class MeltingIce : public eng::Component {
 public:
  eng::Handle<eng::Object> iceTransform;
  eng::Handle<eng::Object> key;
  float size = 1;

  void OnTriggerStay(eng::Collider& other) override;

 private:
  bool melted_ = false;
};
