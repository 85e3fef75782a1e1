#include "game/level/water/water_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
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

void WaterController::OnTriggerStay(eng::Collider& other) {
  if (playerIn || !other.object().CompareTag("Player")) return;
  const float y = other.transform().position().y;
  if (y >= surface - surfaceThreshold || y <= bounds.Min().y) return;
  PlayerController* p = PlayerOfCollider(other);
  if (!p) return;
  player_ = p;
  p->SetWaterObject(&object());
  playerIn = true;
  ShowParticles(true);
}

void WaterController::FixedUpdate() {
  if (!playerIn) return;
  const PlayerController* p = player_.get();
  if (!p || !bounds.Contains(p->transform().position() - eng::Vec3(0, 0.1f, 0))) ExitWater();
}

void WaterController::OnTriggerExit(eng::Collider& other) {
  if (playerIn && other.object().CompareTag("Player")) ExitWater();
}

void WaterController::OnDestroy() {
  if (playerIn) ExitWater();
}

void WaterController::ExitWater() {
  PlayerController* p = player_.get();
  // Only a bear that still swims here is handed back: one that moved on into a neighbouring
  // volume, left by itself (reset, death) or is going with the scene keeps its state.
  if (p && !p->object().destroying() && p->lastWaterObject.get() == &object()) p->SetWaterObject(nullptr);
  player_.reset();
  playerIn = false;
  ShowParticles(false);
}

void WaterController::ShowParticles(bool show) {
  if (eng::Transform* t = transform().Find("Particles")) t->object().SetActive(show);
}
