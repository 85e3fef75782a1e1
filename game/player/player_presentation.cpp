// What the bear shows each frame. So far the animation speed that the movement reads and the blob
// shadow under the player.
#include "engine/physics/physics.h"
#include "game/core/twk_input.h"
#include "game/player/player_anim_controller.h"
#include "game/player/player_controller.h"

void PlayerController::UpdatePresentation() {
  if (PlayerAnimController* a = anim.get())
    a->SetAnimSpeed(grabLedge ? 0.0f : glm::length(TWKInput::moveInput()) * (IsInHoney() ? 0.4f : 1.0f));
}

void PlayerController::LateUpdate() {
  eng::Object* s = shadow.get();
  if (!shadowActive || !s) return;
  eng::RaycastHit hit;
  if (eng::Physics::Raycast(transform().position(), -eng::kVec3Up, hit, 5.0f, GetGroundLayers(),
                            eng::QueryTriggers::Ignore))
    s->transform().SetPositionAndRotation(hit.point + hit.normal * 0.032f, eng::LookRotation(hit.normal));
  else
    s->transform().setPosition(eng::Vec3(0, -1, 0));
}
