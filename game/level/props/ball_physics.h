#pragma once
// A physics ball. So far only the type, which jump pads recognise; its rolling and floating come
// with the physics props.
#include "engine/core/component.h"

class BallPhysics : public eng::Component {};
