/*
 * Drives the crocodile's mouth, body and eyes from the bear's position. The trigger callbacks only
 * set playerIn; Update turns that into a gradual opening or closing, then either holds the rest
 * pose for a cinematic or follows the bear. The mouth is handled before the cinematic check, so it
 * keeps easing during one.
 */
#include "game/level/creatures/giant_crocodile.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>

TWK_COMPONENT(GiantCrocodile) {
  t.field("mouth", &GiantCrocodile::mouth);
  t.state("playerIn", &GiantCrocodile::playerIn);
  t.state("t", &GiantCrocodile::t);
}

void GiantCrocodile::Start() {
  if (!mouth) return;
  // Remembers the local rotations so that SetLookers can restore them after LookAt has overwritten
  // them.
  for (int i = 0; i < 2 && i < mouth->childCount(); ++i) restLook_[std::size_t(i)] = mouth->child(i)->transform().localRotation();
}

void GiantCrocodile::OnTriggerStay(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = true;
}

void GiantCrocodile::OnTriggerExit(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = false;
}

void GiantCrocodile::UpdateMouth() {
  t = std::clamp(t, 0.0f, 1.0f);
  // Smoothstep, so the mouth starts and stops gently: t 0.25 gives about 0.16, or 2.3 of the 15
  // degrees, and t 0.5 gives exactly half.
  const float s = 3 * t * t - 2 * t * t * t;
  if (mouth) mouth->transform().setLocalEulerAngles(eng::Vec3(-kMouthAngle * s, 0, 0));
}

// A null target puts the eyes back to their rest rotation.
void GiantCrocodile::SetLookers(const eng::Vec3* target) {
  if (!mouth) return;
  for (int i = 0; i < 2 && i < mouth->childCount(); ++i) {
    eng::Transform& eye = mouth->child(i)->transform();
    if (target) eye.LookAt(*target);
    else eye.setLocalRotation(restLook_[std::size_t(i)]);
  }
}

void GiantCrocodile::Update() {
  const float dt = eng::Time::deltaTime();
  // UpdateMouth clamps t, so it ends at exactly 1 or 0 and neither branch runs again until
  // playerIn changes. Opening fully takes about 0.67 s, closing 1 s.
  if (playerIn && t < 1) {
    t += kOpenRate * dt;
    UpdateMouth();
  } else if (!playerIn && t > 0) {
    t -= kCloseRate * dt;
    UpdateMouth();
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  if (cm && cm->isRunning) {
    transform().setEulerAngles(eng::Vec3(0, kRestYaw, 0));
    SetLookers(nullptr);
    return;
  }
  const PlayerController* p = PlayerController::instance.get();
  if (!p) return;
  const eng::Vec3 bear = p->transform().position();
  // The distance is squared, so the limit is about 38.7 units; beyond it the body and eyes stay as
  // they last were.
  if (glm::length2(bear - transform().position()) >= kNotice2) return;
  // One degree of yaw per unit the bear stands off along the world z axis.
  transform().setEulerAngles(eng::Vec3(0, transform().position().z - bear.z + kRestYaw, 0));
  if (!playerIn) SetLookers(&bear);
}
