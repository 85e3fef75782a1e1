/*
 * Shared start-up that ties a platform to its mover body and warns when there is none.
 */
#include "game/level/platforms/platform_mover.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

eng::PhysicsMover* PlatformMover::Attach(eng::Component& platform, PlatformMover& role) {
  eng::PhysicsMover* mover = platform.GetComponent<eng::PhysicsMover>();
  // Happens even without a body; a caller that needs the parent must read it first.
  platform.object().SetParent(nullptr, true);
  if (!mover) {
    eng::log::Warn("platform \"{}\" has no mover body; it stays where it is", platform.object().path());
    return nullptr;
  }
  mover->setController(&role);
  return mover;
}
