#pragma once
// A trailer-recording rig: in the scene editor it flies the camera of its child 2 between the
// poses of children 0 and 1. The game has no scene editor, so on its first frame it switches that
// camera off and removes its parent, leaving nothing of it in a build.
#include "engine/core/component.h"

class EditorCinematic : public eng::Component {
 public:
  float duration = 5;  // s of the editor's camera move

  void Start() override;
};
