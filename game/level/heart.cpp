/*
 * Spins a heart and runs its pickup. Collect starts CollectRoutine when health is not full, and
 * that routine either destroys the object or shrinks it and lets it grow back. Spin is a routine
 * of its own, so the heart goes on turning while it regrows.
 */
#include "game/level/heart.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"

TWK_COMPONENT(Heart) {
  t.field("collectSound", &Heart::collectSound);
  t.field("collectFX", &Heart::collectFX);
  t.field("respawn", &Heart::respawn);
  t.method("Collect", &Heart::Collect);
}

namespace {
void Tint(eng::Component& c, const eng::Color& color) {
  if (auto* r = c.GetComponent<eng::MeshRenderer>())
    if (eng::MaterialRef m = r->material()) m->setColor(color);
}
}  // namespace

void Heart::Start() { StartRoutine(Spin()); }

eng::Routine Heart::Spin() {
  for (;;) {
    transform().Rotate(eng::Vec3(0, 160.0f * eng::Time::deltaTime(), 0), true);
    co_await eng::EndOfFrame();
  }
}

void Heart::Collect() {
  HealthManager* health = HealthManager::instance.get();
  // Asked before IncreaseHealth: with one heart missing, a later check could find health already
  // full and leave the pickup in place.
  if (health && !health->IsFullHealth()) StartRoutine(CollectRoutine());
  if (health) health->IncreaseHealth();
}

eng::Routine Heart::CollectRoutine() {
  auto* sphere = GetComponent<eng::SphereCollider>();
  // Switched off before the first wait and on again at the very end, so this collider cannot start
  // a second pickup during regrowth.
  if (sphere) sphere->setEnabled(false);
  if (GameManager* gm = GameManager::instance.get()) gm->Create2DSound(collectSound, 140, 180, 1);
  if (!collectFX.empty()) eng::World().Instantiate(collectFX, transform().position(), eng::kQuatIdentity);
  if (!respawn) {
    eng::Destroy(&object());
    co_return;
  }
  Tint(*this, eng::Color(0.3f, 0.3f, 0.3f, 1));
  transform().setLocalScale(eng::Vec3(0.0f));
  for (int k = 1; k <= kRegrowSteps; ++k) {
    co_await eng::WaitSeconds(1);
    // Step 1 gives a thirtieth of the size, step 15 half and step 30 all of it. The cast avoids an
    // integer division, which would give 0 until the last step.
    transform().setLocalScale(eng::Vec3(static_cast<float>(k) / kRegrowSteps));
  }
  // One more second passes at full size but still grey, so the heart can be taken again about 31 s
  // after the pickup.
  co_await eng::WaitSeconds(1);
  Tint(*this, eng::Color(1, 1, 1, 1));
  if (sphere) sphere->setEnabled(true);
}
