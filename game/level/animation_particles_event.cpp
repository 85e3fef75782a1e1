/*
 * Plays each listed particle system when called by name, passing over handles that no longer lead
 * to one.
 */
#include "game/level/animation_particles_event.h"

#include "engine/core/reflect.h"
#include "engine/render/particles.h"

TWK_COMPONENT(AnimationParticlesEvent) {
  t.field("particles", &AnimationParticlesEvent::particles);
  t.method("TriggerParticles", &AnimationParticlesEvent::TriggerParticles);
}

void AnimationParticlesEvent::TriggerParticles() {
  for (const auto& p : particles)
    if (eng::ParticleSystem* system = p.get()) system->Play();
}
