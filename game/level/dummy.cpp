/*
 * Reacts to player attacks with a push and a red tint, spaced by a cooldown. ResetColor is run by
 * name through Invoke, so it must stay registered under that name.
 */
#include "game/level/dummy.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(Dummy) {
  t.state("nextHit", &Dummy::nextHit);
  t.method("ResetColor", &Dummy::ResetColor);
}

namespace {
void Tint(eng::Component& c, const eng::Color& color) {
  if (auto* r = c.GetComponentInChildren<eng::Renderer>())
    if (eng::MaterialRef m = r->material()) m->setColor(color);
}
}  // namespace

void Dummy::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayerAttack) || eng::Time::time() <= nextHit) return;
  nextHit = eng::Time::time() + kHitCooldown;
  Tint(*this, eng::Color(1, 0, 0, 1));
  if (auto* b = GetComponent<eng::Rigidbody>())
    b->AddForce((transform().position() - other.object().root()->transform().position()) * 800.0f,
                eng::ForceMode::Force);
  // Drops the reset still pending from an earlier hit. Without this, a hit at 0 s and another at
  // 0.5 s would turn white at 1 s instead of 1.5 s.
  CancelInvoke();
  Invoke("ResetColor", 1.0f);
}

void Dummy::ResetColor() { Tint(*this, eng::Color(1, 1, 1, 1)); }
