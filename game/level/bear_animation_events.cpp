#include "game/level/bear_animation_events.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/twk_input.h"
#include "game/player/player_sound_controller.h"

TWK_COMPONENT(BearAnimationEvents) {
  t.field("footstepPrefab", &BearAnimationEvents::footstepPrefab);
  t.field("groundLayers", &BearAnimationEvents::groundLayers);
  t.state("lastFootstepPos", &BearAnimationEvents::lastFootstepPos);
  t.method("PlayFootstep", &BearAnimationEvents::PlayFootstep);
  t.method("PlaySwimSound", &BearAnimationEvents::PlaySwimSound);
  t.method("PlayClimbSound", &BearAnimationEvents::PlayClimbSound);
}

void BearAnimationEvents::Start() { playerSoundController = GetComponentInParent<PlayerSoundController>(); }

void BearAnimationEvents::PlayFootstep(float xOffset) {
  const eng::Transform& model = transform();
  const eng::Quat rot = model.rotation();
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(model.position() + rot * eng::Vec3(xOffset, 0.1f, 0.0f), -eng::kVec3Up, hit, 0.2f,
                             groundLayers, eng::QueryTriggers::Ignore))
    return;
  const bool ice = hit.collider && hit.collider->object().CompareTag("Ice");
  lastFootstepPos = hit.point;
  if (PlayerSoundController* s = playerSoundController.get()) s->PlayFootstepSound(ice);
  if (ice || footstepPrefab.empty()) return;
  // Lies on the ground, its top toward where the bear faces, and rides with what it lies on.
  eng::World().Instantiate(footstepPrefab, hit.point + rot * eng::Vec3(0.0f, 0.03f, 0.12f),
                           eng::LookRotation(hit.normal, rot * eng::kVec3Forward),
                           hit.collider ? &hit.collider->object() : nullptr);
}

void BearAnimationEvents::PlaySwimSound() {
  const eng::Vec2 m = TWKInput::moveInput();
  if (PlayerSoundController* s = playerSoundController.get(); s && glm::dot(m, m) > 0.1f) s->PlaySwimSound();
}

void BearAnimationEvents::PlayClimbSound() {
  const eng::Vec2 m = TWKInput::moveInput();
  if (PlayerSoundController* s = playerSoundController.get(); s && glm::dot(m, m) > 0.1f) s->PlayClimbSound();
}
