#pragma once
// The cosmetics worn by a bear model. So far only the type, which the player hands out.
#include "engine/core/component.h"

class BearCosmetics : public eng::Component {
 public:
};
