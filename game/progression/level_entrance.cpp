/*
 * Takes the player from touching a hub entrance to loading its scene. OnTriggerEnter parks the
 * bear, opens the hub's panel and records this entrance as the last one; StartPlatform then runs
 * the subclass's animation and schedules LoadLevel. The starting flag is not lowered again here,
 * so a started entrance ignores later touches.
 */
#include "game/progression/level_entrance.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"

TWK_COMPONENT(LevelEntrance) { DescribeLevelEntrance(t); }

[[maybe_unused]] static const bool kEntranceStatics = [] {
  eng::RegisterStatic("LevelEntrance", "isSelectingLevel", &LevelEntrance::isSelectingLevel);
  return true;
}();

bool LevelEntrance::IsHive() const { return levelID == HubManager::HiveLevelID; }

// Level 3 gives "level_3"; the hive has to be tested first, or its id would give "level_200".
std::string LevelEntrance::SceneName() const { return IsHive() ? scenes::kHive : "level_" + std::to_string(levelID); }

void LevelEntrance::Start() {
  // Removes this component, not the scene object it sits on. With a condition of 10, a save with 9
  // freed bears removes it and one with 10 keeps it.
  if (unlockCondition > SaveManager::GetCurrentSave().GetSavedBearsCount()) eng::World().Destroy(this);
}

void LevelEntrance::OnTriggerEnter(eng::Collider& other) {
  if (starting || !enabled() || !other.object().CompareTag(tags::kPlayer)) return;
  PlayerController* player = PlayerController::instance.get();
  HubManager* hub = HubManager::instance.get();
  // Checked before anything changes, so a missing player or hub cannot leave the bear parked with
  // no panel.
  if (!player || !hub) return;
  isSelectingLevel = true;
  PlacePlayerOnTop();
  player->EnablePhysics(false);
  if (IsHive()) hub->InitHiveUI();
  else hub->InitLevelUI(levelID);
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(false);
  HubManager::lastPlatform = this;
}

void LevelEntrance::StartPlatform() {
  // Raised before the bear is moved, so a trigger entry caused by that move cannot reopen the
  // panel.
  starting = true;
  PlacePlayerOnTop();
  OnStartAnim();
  if (MusicManager* music = MusicManager::Instance()) music->StopAll();
  isSelectingLevel = false;
  Invoke("LoadLevel", kLoadDelay);
}

void LevelEntrance::LoadLevel() { LevelLoader::LoadLevel(SceneName()); }

void LevelEntrance::PlacePlayerOnTop() const {
  if (PlayerController* player = PlayerController::instance.get())
    player->SetPosition(transform().position() + eng::Vec3(0, 1, 0));
}

void LevelEntrance::PlayOwnAnimation() const {
  if (auto* clip = GetComponent<eng::ClipPlayer>()) {
    clip->setEnabled(true);
    clip->Play(clip->clip);
  }
}
