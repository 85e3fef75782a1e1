#pragma once
// A part of a template hat drawn in the wearer's skin (ears, a face): the wearer hands it its
// skin material whenever the skin or the hat changes.
#include "engine/core/component.h"
#include "engine/render/material.h"

class SyncSkin : public eng::Component {
 public:
  void UpdateSkin(const eng::MaterialRef& mat);
};
