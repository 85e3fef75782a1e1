#pragma once
// Removes the listed objects on its first frame (a mission's content clearing the level's own
// pieces out of its way); objects already gone are skipped.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

class DestroyOnStart : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Object>> objectsToDestroy;

  void Start() override;
};
