#pragma once
// The pointer toward the level's keys and cage. So far only the call the player makes when a
// level run resumes, which does nothing yet.
#include "engine/core/component.h"

class KeyHelper : public eng::Component {
 public:
  void RemoveCage() {}
  // Points the arrow at the cage a key opens. Nothing yet.
  void SetCage(int /*bearId*/) {}
};
