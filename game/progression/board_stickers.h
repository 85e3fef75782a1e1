#pragma once
// A hub board showing one level's eight bears: a freed bear's sticker stays, a gold one turns
// gold, one not yet freed is hidden. Unlike the entrances, `levelID` counts levels from 0.
#include "engine/core/component.h"
#include "engine/render/material.h"

class BoardStickers : public eng::Component {
 public:
  int levelID = 0;  // 0 to 3
  eng::MaterialRef goldSticker;

  void Start() override;
};
