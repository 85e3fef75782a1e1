/*
 * Simulates rising water and a drowning meter, with the work split over the update phases. Update
 * waits for the start condition, then advances the two shared values, drownAmount and waterHeight.
 * FixedUpdate applies the height to the water and the crates, and LateUpdate shows the meter in
 * front of the camera. Start must come first, as it caches the camera, the bubbles and the crates'
 * resting heights.
 */
#include "game/progression/missions/flooding.h"

#include "engine/render/components.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/level/water/water_controller.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(Flooding) {
  t.field("waterHeight", &Flooding::waterHeight);
  t.field("maxHeight", &Flooding::maxHeight);
  t.field("waterObject", &Flooding::waterObject);
  t.field("drownSpeed", &Flooding::drownSpeed);
  t.field("drownMeter", &Flooding::drownMeter);
  t.field("cratesHolder", &Flooding::cratesHolder);
  t.state("drownAmount", &Flooding::drownAmount);
  t.state("playerSafe", &Flooding::playerSafe);
  t.state("started", &Flooding::started);
}

// The sine swings between -1 and 1, so the factor stays between 1 and 3 and the water never falls.
// The average is 0.3 units a second: the default climb from -0.5 to 19.5 takes about 67 s.
float Flooding::RiseRate(double t) { return kRiseBase * (static_cast<float>(std::sin(t)) + 2.0f); }

void Flooding::Start() {
  if (eng::Camera* c = CameraManager::ViewCamera()) cam = &c->object();
  drownColor = eng::Color(0, 0.7f, 1, 0);
  // Heights are stored by child index, so the crates must keep their order under the holder for
  // FixedUpdate to match them.
  cratesHeight.clear();
  if (eng::Object* crates = cratesHolder.get())
    for (int i = 0; i < crates->childCount(); ++i) cratesHeight.push_back(crates->child(i)->transform().position().y);
  if (eng::Renderer* meter = drownMeter.get(); meter && meter->object().childCount() > 0)
    drownParticles = meter->object().child(0)->GetComponent<eng::ParticleSystem>();
}

// A latch, not a plain water test: a bear that jumps out of the water keeps drowning until it
// stands on dry ground. The branch is chosen before the flag changes, so a change takes effect on
// the next call.
void Flooding::UpdateDrowning(float dt, bool inWater, bool grounded) {
  if (playerSafe) {
    if (inWater) playerSafe = false;
    // Recovery stops at an empty meter: below 0 the pane's alpha and the bubbles would go negative.
    if (drownAmount > 0) drownAmount = std::max(0.0f, drownAmount - drownSpeed * dt);
  } else {
    // At the default speed this adds 0.75 a second, filling an empty meter in about 1.3 s, while
    // recovery from full takes 2 s.
    drownAmount += kUnsafeFactor * drownSpeed * dt;
    if (grounded && !inWater) playerSafe = true;
  }
}

void Flooding::Update() {
  PlayerController* player = PlayerController::instance.get();
  // Once set, the flag is not tested against these conditions again, so a later cinematic or a
  // standing bear does not stop the flood.
  if (!started) {
    const CinematicManager* cm = CinematicManager::instance.get();
    started = !(cm && cm->isRunning) && PlayerController::isMoving && eng::Time::timeSinceLevelLoad() > kStartDelay;
    if (!started) return;
  }
  const float dt = eng::Time::deltaTime();
  if (player) UpdateDrowning(dt, player->IsInWater(), player->IsGrounded());
  if (drownAmount > 1 && player) {
    player->DamagePlayer(nullptr);
    player->StopVelocity();
    // Starting again from 0.2 leaves a bear still in the water about 1.1 s at the default speed
    // before the next hit.
    drownAmount = kDrownLeft;
  }
  // The cap makes the last step land exactly on maxHeight, whatever the frame time.
  if (waterHeight < maxHeight) waterHeight = std::min(maxHeight, waterHeight + RiseRate(eng::Time::time()) * dt);
}

void Flooding::FixedUpdate() {
  if (WaterController* water = waterObject.get()) {
    water->transform().setLocalPosition(eng::Vec3(0, waterHeight, 0));
    water->UpdateSurface();
  }
  eng::Object* crates = cratesHolder.get();
  if (!crates) return;
  const float bob = kCrateBob * static_cast<float>(std::sin(3.0 * eng::Time::time()));
  for (int i = 0; i < crates->childCount() && i < static_cast<int>(cratesHeight.size()); ++i) {
    // Compared with the resting height, not the current one, so a crate lifted above the surface
    // by its bob still counts as afloat. One resting at 5 stays put until the water is higher than
    // 5.
    if (cratesHeight[static_cast<std::size_t>(i)] >= waterHeight) continue;
    eng::Transform& crate = crates->child(i)->transform();
    const eng::Vec3 p = crate.position();
    crate.setPosition(eng::Vec3(p.x, waterHeight + bob, p.z));
  }
}

void Flooding::LateUpdate() {
  eng::Renderer* meter = drownMeter.get();
  const eng::Object* camObj = cam.get();
  const eng::Transform* c = camObj ? &camObj->transform() : nullptr;
  if (!meter || !c) return;
  meter->transform().SetPositionAndRotation(c->position() + c->forward(), c->rotation());
  eng::Color tint = drownColor;
  // The meter doubles as opacity: at 0 the pane is fully transparent, and at 0.5 it is half opaque
  // with 25 bubbles a second.
  tint.a = drownAmount;
  if (eng::MaterialRef m = meter->material()) m->setColor(tint);
  if (eng::ParticleSystem* bubbles = drownParticles.get()) bubbles->rateOverTime = kBubbleRate * drownAmount;
}
