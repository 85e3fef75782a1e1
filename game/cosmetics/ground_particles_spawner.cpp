/*
 * Gates a particle system's emission on the player's footing and pins the item to an ancestor's
 * position after the frame's updates.
 */
#include "game/cosmetics/ground_particles_spawner.h"

#include "engine/core/reflect.h"
#include "engine/render/particles.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(GroundParticlesSpawner) { t.state("_particleAmount", &GroundParticlesSpawner::_particleAmount); }

void GroundParticlesSpawner::Start() {
  _particleSystem = GetComponentInChildren<eng::ParticleSystem>(true);
  // Kept because LateUpdate overwrites the rate, with 0 while airborne.
  if (eng::ParticleSystem* ps = _particleSystem.get()) _particleAmount = ps->rateOverDistance;
}

void GroundParticlesSpawner::LateUpdate() {
  // No player (the title's bears) reads as not grounded.
  const PlayerController* p = PlayerController::instance.get();
  const bool grounded = p && p->IsGrounded();
  if (eng::ParticleSystem* ps = _particleSystem.get()) ps->rateOverDistance = grounded ? _particleAmount : 0.0f;
  // Climbs three levels in all; with fewer ancestors the item stays where it is.
  eng::Transform* a = transform().parent();
  for (int i = 0; i < 2 && a; ++i) a = a->parent();
  if (a) transform().SetPositionAndRotation(a->position(), eng::Quat(1, 0, 0, 0));
}
