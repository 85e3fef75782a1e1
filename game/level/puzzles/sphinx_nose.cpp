/*
 * Runs a one-way sequence started by the first player contact: sound, sinking, dust, removal. The
 * falling flag is never cleared, so later contacts are ignored.
 */
#include "game/level/puzzles/sphinx_nose.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(SphinxNose) {
  t.field("fallDistance", &SphinxNose::fallDistance);
  t.field("particles1", &SphinxNose::particles1);
  t.field("particles2", &SphinxNose::particles2);
  t.field("breakSound", &SphinxNose::breakSound);
  t.state("falling", &SphinxNose::falling);
}

// The fall is measured in local height from this zero: down to -3 at 1.2 units/s takes 2.5 s.
void SphinxNose::Start() { transform().setLocalPosition(eng::Vec3(0.0f)); }

void SphinxNose::OnPlayerCollision() {
  if (falling) return;
  falling = true;
  StartRoutine(Fall());
}

eng::Routine SphinxNose::Fall() {
  // With its collider off, the nose no longer carries the player while it sinks.
  if (auto* c = GetComponent<eng::Collider>()) c->setEnabled(false);
  if (GameManager* gm = GameManager::instance.get()) gm->CreateSound(breakSound, transform().position(), 90, 110, 1, 40);
  while (transform().localPosition().y > fallDistance) {
    eng::Vec3 p = transform().localPosition();
    p.y -= kFallSpeed * eng::Time::deltaTime();
    transform().setLocalPosition(p);
    co_await eng::NextFrame();
  }
  for (eng::ParticleSystem* ps : {particles1.get(), particles2.get()}) {
    if (!ps) continue;
    // The particle object and component may both be switched off in the scene, so they are enabled
    // before Play.
    ps->object().SetActive(true);
    ps->setEnabled(true);
    ps->Play();
  }
  eng::Destroy(&object());
}
