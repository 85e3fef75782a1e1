/*
 * Turns the model's animation events into sounds and footprints. A footstep casts a short ray
 * under the foot, picks the sound by the tag of what it hits and, off ice, leaves a print tied to
 * that ground. Swim and climb sounds depend on the movement input instead. The sound controller is
 * looked up once, at Start; without it footprints are still made.
 */
#include "game/level/bear_animation_events.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/player/player_sound_controller.h"

#include <cmath>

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
  // Starts 0.1 above the model's origin and runs 0.2 down, so ground more than 0.1 below gives
  // neither sound nor print.
  if (!eng::Physics::Raycast(model.position() + rot * eng::Vec3(xOffset, 0.1f, 0.0f), -eng::kVec3Up, hit, 0.2f,
                             groundLayers, eng::QueryTriggers::Ignore))
    return;
  const bool ice = hit.collider && hit.collider->object().CompareTag(tags::kIce);
  lastFootstepPos = hit.point;
  if (PlayerSoundController* s = playerSoundController.get()) s->PlayFootstepSound(ice);
  if (ice || footstepPrefab.empty()) return;
  // Lies on the ground, its top toward where the bear faces, and rides with what it lies on.
  eng::World().Instantiate(footstepPrefab, hit.point + rot * eng::Vec3(0.0f, 0.03f, 0.12f),
                           eng::LookRotation(hit.normal, rot * eng::kVec3Forward),
                           hit.collider ? UnscaledFrame(hit.collider->object()) : nullptr);
}

eng::Object* BearAnimationEvents::UnscaledFrame(eng::Object& ground) {
  // Under a box stretched by its scale a turned print would be sheared; a child that undoes the
  // scale moves with the ground but keeps prints their own shape.
  const eng::Vec3 s = ground.transform().lossyScale();
  // A scale near zero has no usable inverse; the print then gets no parent.
  if (std::abs(s.x) < 1e-4f || std::abs(s.y) < 1e-4f || std::abs(s.z) < 1e-4f) return nullptr;
  if (s == eng::Vec3(1.0f)) return &ground;
  // Reuses the frame of an earlier print. The name given at creation must match this path, or each
  // step would add another frame.
  if (eng::Transform* f = ground.transform().Find(paths::kFootprints)) return &f->object();
  eng::Object* frame = eng::World().CreateObject("Footprints", &ground);
  // Ground scaled (4, 1, 2) gets a frame of (0.25, 1, 0.5), which multiplies back to 1 on each
  // axis.
  frame->transform().setLocalScale(eng::Vec3(1.0f) / s);
  return frame;
}

void BearAnimationEvents::PlaySwimSound() {
  const eng::Vec2 m = TWKInput::moveInput();
  // Compares the squared length: a push of 0.3 gives 0.09 and stays silent, 0.4 gives 0.16 and
  // sounds.
  if (PlayerSoundController* s = playerSoundController.get(); s && glm::dot(m, m) > 0.1f) s->PlaySwimSound();
}

void BearAnimationEvents::PlayClimbSound() {
  const eng::Vec2 m = TWKInput::moveInput();
  if (PlayerSoundController* s = playerSoundController.get(); s && glm::dot(m, m) > 0.1f) s->PlayClimbSound();
}
