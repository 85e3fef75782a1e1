/*
 * Launches whatever enters the trigger, with separate handling for the player, vehicles and balls.
 * All three share the one `nextJump` timer, so a vehicle's launch also holds off the player for a
 * second. If the player or body needed for a launch is not found, the method returns before
 * setting the timer and the pad stays armed.
 */
#include "game/level/pads/jump_pad.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/level/level_player.h"
#include "game/level/props/ball_physics.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(JumpPad) {
  t.field("jumpForce", &JumpPad::jumpForce);
  t.field("sound", &JumpPad::sound);
  t.state("nextJump", &JumpPad::nextJump);
}

void JumpPad::OnTriggerEnter(eng::Collider& other) {
  const double now = eng::Time::time();
  if (now < nextJump) return;
  const eng::Vec3 launch = transform().up() * static_cast<float>(jumpForce);
  if (other.object().CompareTag(tags::kPlayer)) {
    PlayerController* player = PlayerOfCollider(other);
    if (!player) return;
    player->JumpPad(launch);
    PlaySound();
    nextJump = now + 0.2;
  } else if (other.object().CompareTag(tags::kVehicle)) {
    // The collider that entered may sit on a child, so the body is taken from the root of its
    // hierarchy.
    eng::Rigidbody* body = other.object().root()->GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->AddForce(launch, eng::ForceMode::VelocityChange);
    body->AddRelativeTorque(eng::Vec3(-5, 0, 0), eng::ForceMode::VelocityChange);  // noses up
    PlaySound();
    nextJump = now + 1.0;
  } else if (other.GetComponent<BallPhysics>()) {
    eng::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    // Balls go straight up in world space, however the pad is tilted, and make no sound.
    body->AddForce(eng::Vec3(0, static_cast<float>(jumpForce), 0), eng::ForceMode::VelocityChange);
    nextJump = now + 0.2;
  }
}

void JumpPad::PlaySound() {
  if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(sound, transform().position(), 90, 110, 1, 40);
}
