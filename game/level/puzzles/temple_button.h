#pragma once
// A temple button: while the bear stands in its trigger the temple path keeps showing; stepping
// off restarts the path's sound, and the path fades over the next seconds.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class TemplePath;

class TempleButton : public eng::Component {
 public:
  eng::Handle<TemplePath> path;

  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
