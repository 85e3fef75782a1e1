#pragma once
// An authoring aid: objects that only help while a scene is edited (markers, stand-ins) switch
// themselves off and drop this component when the game runs.
#include "engine/core/component.h"

class DisableOnPlay : public eng::Component {
 public:
  void Start() override;
};
