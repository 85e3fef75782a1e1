#pragma once
// The paper plane the bear flies. So far only the type, which the player's contacts recognise.
#include "engine/core/component.h"

class PaperPlane : public eng::Component {
 public:
};
