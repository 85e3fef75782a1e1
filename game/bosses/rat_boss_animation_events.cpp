/*
 * Turns a punch call from the rat's animation into a burst offset from the model and turned with
 * it, plus a screen shake; an empty template drops only the burst, not the shake.
 */
#include "game/bosses/rat_boss_animation_events.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/camera/camera_manager.h"

TWK_COMPONENT(RatBossAnimationEvents) {
  t.field("punchFX", &RatBossAnimationEvents::punchFX);
  t.method("PunchGround", &RatBossAnimationEvents::PunchGround);
}

void RatBossAnimationEvents::PunchGround(float xOffset) {
  const eng::Transform& model = transform();
  if (!punchFX.empty())
    eng::World().Instantiate(punchFX, model.position() + model.rotation() * eng::Vec3(xOffset, 16, 32),
                             eng::kQuatIdentity);
  if (CameraManager* cm = CameraManager::Instance()) cm->ShakeScreen(0.5f, 0.5f);
}
