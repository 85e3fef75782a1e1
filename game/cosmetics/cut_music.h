#pragma once
// The cosmetic that silences the music. So far only its flag: nothing worn cuts it yet.
#include "engine/core/component.h"

class CutMusic : public eng::Component {
 public:
  static inline bool shouldCut = false;
};
