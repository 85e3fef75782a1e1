/*
 * Swaps lighting, snow and view distance as the bear crosses the zone. Start stores the default
 * far clip distance and the sun; the trigger callbacks then call ChangeLighting, which picks one
 * of three ways to treat the sun. With smoothTransition set, the FadeSun routine does it over
 * several frames, and only one such routine runs at a time.
 */
#include "game/level/underground_fx.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(UndergroundFX) {
  t.field("defaultDistance", &UndergroundFX::defaultDistance);
  t.field("renderDistance", &UndergroundFX::renderDistance);
  t.field("smoothTransition", &UndergroundFX::smoothTransition);
  t.field("disableShadowsOnly", &UndergroundFX::disableShadowsOnly);
  t.method("ChangeLighting", &UndergroundFX::ChangeLighting);
}

namespace {
// The scene's sun: the one the settings name, else the brightest directional light, switched
// off or not (the zone itself switches it off).
eng::Light* FindSun() {
  if (eng::Light* s = eng::RenderSettings::Get().sun.get()) return s;
  eng::Light* best = nullptr;
  // Switched-off lights are searched too, as another zone may have put the sun out already. Of
  // equally bright lights the first found wins.
  for (eng::Light* l : eng::World().FindObjectsOfType<eng::Light>(true))
    if (l->lightType == eng::LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}
}  // namespace

void UndergroundFX::Start() {
  if (CameraManager* cams = CameraManager::Instance()) defaultDistance = cams->defaultFarClipPlane;
  sun_ = FindSun();
}

void UndergroundFX::OnDisable() {
  // Restores the view distance when the zone goes away with the bear still inside.
  if (CameraManager* cams = CameraManager::Instance()) cams->SetFarClipPlane(defaultDistance);
}

void UndergroundFX::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::log::Info("Enter trigger {}", object().name());
  ChangeLighting(true);
}

void UndergroundFX::OnTriggerExit(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  eng::log::Info("Exit trigger {}", object().name());
  ChangeLighting(false);
}

void UndergroundFX::ChangeLighting(bool enter) {
  eng::log::Info("Change Lighting : {}", enter);
  eng::Light* sun = sun_.get();
  if (smoothTransition) {
    // One fade at a time: an entry's fade that finished after a quick exit would put the sun
    // out while the bear stands outside.
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeSun(enter));
  } else if (disableShadowsOnly) {
    if (sun) sun->shadows = enter ? eng::LightShadows::None : eng::LightShadows::Soft;
  } else if (sun) {
    sun->setEnabled(!enter);
  }
  if (eng::Object* snow = eng::World().Find(paths::kSnow))
    if (auto* particles = snow->GetComponent<eng::ParticleSystem>()) {
      if (enter) particles->Stop();
      else particles->Play();
    }
  if (CameraManager* cams = CameraManager::Instance())
    cams->SetFarClipPlane(enter ? static_cast<float>(renderDistance) : defaultDistance);
}

eng::Routine UndergroundFX::FadeSun(bool enter) {
  // An entry's fade ends by switching the light off, so it must be on again before its intensity
  // can show.
  if (!enter)
    if (eng::Light* sun = sun_.get()) sun->setEnabled(true);
  float remaining = kFadeDuration;
  while (remaining > 0) {
    // Runs from 0 to 1 over the half second: 0.5 s remaining gives 0, 0.25 s gives 0.5. The factor
    // 2 matches kFadeDuration and must change with it.
    const float u = 1 - 2 * remaining;
    // Fetched anew each frame, since the light may be destroyed while the routine waits.
    if (eng::Light* sun = sun_.get()) sun->intensity = enter ? 1 - u : u;
    remaining -= eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
  if (enter)
    if (eng::Light* sun = sun_.get()) sun->setEnabled(false);
}
