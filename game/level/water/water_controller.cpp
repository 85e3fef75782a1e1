#include "game/level/water/water_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/level_player.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(WaterController) {
  t.field("swimMovement", &WaterController::swimMovement);
  t.state("surface", &WaterController::surface);
  t.state("playerIn", &WaterController::playerIn);
  t.method("UpdateSurface", &WaterController::UpdateSurface);
  t.method("ExitWater", &WaterController::ExitWater);
}

void WaterController::Start() { UpdateSurface(); }

void WaterController::UpdateSurface() {
  if (const eng::Collider* c = GetComponent<eng::Collider>()) bounds = c->bounds();
  surface = bounds.Top();
  PlayerController* p = player_.get();
  if (playerIn && p && bounds.Contains(p->transform().position())) p->UpdateWaterObject(&object());
}

bool WaterController::Holds(const eng::Vec3& position) const {
  return bounds.Contains(position - eng::Vec3(0, kHoldDepth, 0));
}

void WaterController::OnTriggerStay(eng::Collider& other) {
  if (playerIn || !other.object().CompareTag(tags::kPlayer)) return;
  const eng::Vec3 pos = other.transform().position();
  // The capsule may reach into the trigger while the bear itself is still beside the box: taking
  // it then would let it go again the next step.
  if (pos.y >= surface - surfaceThreshold || pos.y <= bounds.Min().y || !Holds(pos)) return;
  if (PlayerController* p = PlayerOfCollider(other)) Take(*p);
}

void WaterController::Take(PlayerController& p) {
  player_ = &p;
  p.SetWaterObject(&object());
  playerIn = true;
  ShowParticles(true);
}

void WaterController::FixedUpdate() {
  if (!playerIn) return;
  const PlayerController* p = player_.get();
  if (!p || !Holds(p->transform().position())) ExitWater();
}

void WaterController::OnTriggerExit(eng::Collider& other) {
  if (playerIn && other.object().CompareTag(tags::kPlayer)) ExitWater();
}

void WaterController::OnDestroy() {
  if (playerIn) ExitWater();
}

void WaterController::ExitWater() {
  PlayerController* p = player_.get();
  player_.reset();
  playerIn = false;
  ShowParticles(false);
  // Only a bear that still swims here is let go: one that moved on into a neighbouring volume,
  // left by itself (reset, death) or is going with the scene keeps its state.
  if (!p || p->object().destroying() || p->lastWaterObject.get() != &object()) return;
  // Across the seam of touching volumes the bear swims on in the next one, with the air it has.
  if (WaterController* next = NextHolder(*p)) {
    const float air = p->oxygen;
    next->Take(*p);
    p->oxygen = air;
    return;
  }
  p->SetWaterObject(nullptr);
}

WaterController* WaterController::NextHolder(const PlayerController& p) const {
  const eng::Vec3 pos = p.transform().position();
  for (WaterController* w : eng::World().FindObjectsOfType<WaterController>())
    if (w != this && !w->object().destroying() && w->Holds(pos)) return w;
  return nullptr;
}

void WaterController::ShowParticles(bool show) {
  if (eng::Transform* t = transform().Find(paths::kWaterParticles)) t->object().SetActive(show);
}
