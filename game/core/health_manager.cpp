/*
 * Keeps the player's heart count and its display, and decides what death and revival do. Changes
 * made through SetHealth pass through UpdateDisplay, which caps the count and starts
 * FillAnimation. DecreaseHealth leads to Death at zero, which informs the player and the game
 * manager, or refills the hearts in the arcade; Revive lifts the death and refills.
 */
#include "game/core/health_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

TWK_COMPONENT(HealthManager) {
  t.field("healthIndicatorImage", &HealthManager::healthIndicatorImage);
  t.field("healthIndicatorAnimation", &HealthManager::healthIndicatorAnimation);
  t.field("healthNumberDisplay", &HealthManager::healthNumberDisplay);
  t.field("health", &HealthManager::health);
  t.field("doubleLifeSprite", &HealthManager::doubleLifeSprite);
  t.state("isPlayerDead", &HealthManager::isPlayerDead);
  t.method("Death", &HealthManager::Death);
  t.method("Revive", &HealthManager::Revive);
  t.method("IncreaseHealth", &HealthManager::IncreaseHealth);
  t.method("DecreaseHealth", &HealthManager::DecreaseHealth);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("HealthManager", "doubleLife", &HealthManager::doubleLife);
  eng::RegisterStaticReset("HealthManager", "instance", &HealthManager::instance);
  return true;
}();

void HealthManager::Start() {
  if (GameManager* gm = GameManager::instance.get()) {
    if (eng::Transform* h = gm->transform().Find(paths::kHealth)) {
      eng::Object& o = h->object();
      // Handles set in the scene win. One that is still empty after the search only leaves its
      // part of the display unchanged.
      if (!healthIndicatorImage) healthIndicatorImage = o.GetComponent<eng::UIImage>();
      if (!healthIndicatorAnimation) healthIndicatorAnimation = o.GetComponent<eng::ClipPlayer>();
      if (!healthNumberDisplay)
        if (eng::Transform* n = h->Find(paths::kHealthNumber)) healthNumberDisplay = n->object().GetComponent<eng::Text>();
    }
  }
  if (SaveManager::GetCurrentSave().tutorial) {
    health = 2;
    UpdateDisplay();
  }
  // Comes after the tutorial's two hearts and overrides them with six.
  if (doubleLife) DisplayDoubleLife();
}

void HealthManager::SetHealth(int h) {
  health = h;
  // The upper limit is applied in UpdateDisplay: IncreaseHealth at 3 of 3 stores 4, which is cut
  // back to 3.
  UpdateDisplay();
}

void HealthManager::DecreaseHealth() {
  SetHealth(health - 1);
  if (health <= 0) Death();
}

void HealthManager::DisplayDoubleLife() {
  // Holds only while GetMaxHealth gives 6; otherwise UpdateDisplay cuts it to 3.
  health = 6;
  if (eng::UIImage* img = healthIndicatorImage.get(); img && !doubleLifeSprite.empty()) img->sprite = doubleLifeSprite;
  UpdateDisplay();
}

void HealthManager::UpdateDisplay() {
  health = std::min(health, GetMaxHealth());
  if (eng::Text* t = healthNumberDisplay.get()) t->SetText(std::to_string(health));
  if (eng::ClipPlayer* a = healthIndicatorAnimation.get()) {
    // Stopped first so that the clip starts over when hearts change in quick succession.
    a->Stop();
    a->Play();
  }
  // Two fill routines at once would pull the same image toward different targets.
  TWKUtils::TryStopRoutine(this, lastAnimRoutine);
  // Both sides are cast because integer division would turn 2 of 3 into 0 instead of about 0.67.
  lastAnimRoutine = StartRoutine(FillAnimation(static_cast<float>(health) / static_cast<float>(GetMaxHealth())));
}

eng::Routine HealthManager::FillAnimation(float target) {
  // The image is looked up again after each frame's wait, and the routine ends if it is gone.
  while (eng::UIImage* img = healthIndicatorImage.get()) {
    // Each step covers only a share of the gap, so the last 0.01 is closed by setting the target
    // outright.
    if (std::abs(img->fillAmount - target) <= 0.01f) {
      img->fillAmount = target;
      break;
    }
    // A 0.05 s frame covers 0.3 of the gap: from 1.0 toward 0.5 the fill goes to 0.85. The cap at
    // 1 keeps a long frame from overshooting.
    img->fillAmount += (target - img->fillAmount) * std::min(1.0f, eng::Time::deltaTime() * 6.0f);
    co_await eng::NextFrame();
  }
}

void HealthManager::Death() {
  if (isPlayerDead) return;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isArcade) {
    SetHealth(GetMaxHealth());
    if (PlayerController* p = PlayerController::instance.get()) p->ResetPos();
    // Leaves before isPlayerDead is set, so an arcade player does not need Revive.
    return;
  }
  // Set before the calls below, so a Death they might trigger returns at once.
  isPlayerDead = true;
  // Covers a direct call to Death while hearts are left.
  health = 0;
  if (PlayerController* p = PlayerController::instance.get()) p->Death();
  if (gm) gm->OnPlayerDeath();
}

void HealthManager::Revive() {
  if (HubManager::instance) return;
  // Cleared before the player and the game manager are told, so code they run already sees a
  // living player.
  isPlayerDead = false;
  if (PlayerController* p = PlayerController::instance.get()) p->RevivePlayer();
  if (GameManager* gm = GameManager::instance.get()) gm->OnPlayerRevived();
  SetHealth(GetMaxHealth());
}
