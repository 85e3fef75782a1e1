#pragma once
// A caged hub bear in a level. So far only the resume call of its end-of-run screen, which does
// nothing yet.
#include "engine/core/component.h"

class BearCage : public eng::Component {
 public:
  int bearID = 0;

  void ResumeGame() {}
};
