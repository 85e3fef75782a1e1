#pragma once
// The interface widgets in one include: selectables with navigation (buttons, toggles, sliders),
// toggle groups and scroll views, each declared in its own header.
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
