#pragma once
// A barrier across a hub path that stays until enough bears are freed; while it stands it shows
// the freed count against the amount it needs, and the objects beyond it are removed.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace eng {
class Object;
}

class LevelBlocker : public eng::Component {
 public:
  int requiredAmount = 5;  // freed bears needed to pass
  std::vector<eng::Handle<eng::Object>> disableObjects;  // removed while the path is blocked

  void Start() override;
};
