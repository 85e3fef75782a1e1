#pragma once
// The TV game's pixel player: any 2D trigger it touches (a wall pixel, a bee) puts it back on
// its start cell.
#include "engine/core/component.h"
#include "engine/core/handle.h"

class TVGame;

class TVPlayer : public eng::Component {
 public:
  eng::Handle<TVGame> game;

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
