#pragma once
// Pad navigation of one menu canvas. Only the type exists so far; its behaviour comes with the
// menu widgets.
#include "engine/core/component.h"

class UINavManager : public eng::Component {};
