/*
 * Runs the hive scene from arrival to the credits. Start either opens area 0 or uses up the static
 * respawn request, copying it to currentCheckpoint and leaving the rest to LoadCheckpoint, which
 * turns the number into a teleporter to fire or into area 2 plus a boss trigger. LoadArea switches
 * the area objects and moves the skybox offset with them. StartCredits ends the run: it writes the
 * save and leaves a static flag that the hub's Start reads later. Scene objects and managers are
 * looked up when needed, and a missing one skips its step.
 */
#include "game/progression/hive_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/skybox_camera.h"
#include "game/cinematics/cinematic_trigger.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_utils.h"
#include "game/hive/playable_vureze.h"
#include "game/level/teleport_trigger.h"
#include "game/level/trigger_action.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"

// The strings are separate from the C++ identifiers: renaming a member here does not change the
// name it is registered under.
TWK_COMPONENT(HiveManager) {
  t.field("areas", &HiveManager::areas);
  t.field("currentCheckpoint", &HiveManager::currentCheckpoint);
  t.field("endingTeleporter", &HiveManager::endingTeleporter);
  t.field("endingUITransition", &HiveManager::endingUITransition);
  t.state("currentArea", &HiveManager::currentArea);
  t.method("SetCheckpoint", &HiveManager::SetCheckpoint);
  t.method("LoadArea", &HiveManager::LoadArea);
  t.method("LoadCheckpoint", &HiveManager::LoadCheckpoint);
  t.method("EnableFactoryFog", &HiveManager::EnableFactoryFog);
  t.method("StartEndingScene", &HiveManager::StartEndingScene);
  t.method("StartCredits", &HiveManager::StartCredits);
}

// The bool exists so that the lambda runs during static initialization; nothing reads it.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("HiveManager", "targetRespawnCheckpoint", &HiveManager::targetRespawnCheckpoint);
  eng::RegisterStaticReset("HiveManager", "instance", &HiveManager::instance);
  return true;
}();

void HiveManager::Start() {
  EnableFactoryFog(false);
  if (targetRespawnCheckpoint <= 0) {
    LoadArea(0);
    // The scene's music manager may start after this one: the cut to the default track is set
    // up when it plays.
    if (MusicManager* music = MusicManager::Instance()) {
      // The lambda runs 0.1 s later, when the manager may be gone, so it holds a handle and tests
      // it instead of keeping the raw pointer.
      eng::Handle<MusicManager> m(music);
      TWKUtils::Invoke(this, [m] {
        if (!m) return;
        m->SetFadeDuration(0);
        m->PlayDefault();
      }, kDefaultMusicDelay);
    }
  } else {
    currentCheckpoint = targetRespawnCheckpoint;
    // Cleared once copied, so a request counts for one load. A request of 5 leaves
    // currentCheckpoint at 5, the request at 0, and goes through case 5 below.
    targetRespawnCheckpoint = 0;
    LoadCheckpoint();
  }
  if (GameManager* gm = GameManager::instance.get()) {
    if (eng::Object* revive = gm->object().Find(paths::kGameOverRevive)) revive->SetActive(false);
    if (eng::Object* checkpoint = gm->object().Find(kGameOverCheckpoint)) checkpoint->SetActive(true);
  }
}

// Music stops first, even for a number without a case. Cases 1 to 4 leave currentArea alone and
// only fire a teleporter; the boss cases 5 to 7 pick area 2 themselves.
void HiveManager::LoadCheckpoint() {
  if (MusicManager* music = MusicManager::Instance()) music->StopAll();
  switch (currentCheckpoint) {
    case 0:
      LoadArea(0);
      if (PlayerController* player = PlayerController::instance.get()) player->ResetPos();
      break;
    case 1: Teleport(kHiveEntranceTeleporter); break;
    case 2: Teleport(kBackyardEntranceTeleporter); break;
    case 3: Teleport(kFactoryEntrance2Teleporter); break;
    case 4: Teleport(kBossEntranceTeleporter); break;
    // Area 2 goes on before the trigger fires, so the fight's cinematic starts with that area
    // active.
    case 5:
      LoadArea(2);
      FireCinematic(kBeeQueenFightTrigger);
      break;
    case 6:
      LoadArea(2);
      FireCinematic(kPhase2StartCinematic);
      break;
    // Phase 3 starts through a TriggerAction, not a CinematicTrigger, so FireCinematic cannot
    // serve here. The playable character is activated before the trigger runs.
    case 7: {
      LoadArea(2);
      if (PlayableVureze* vureze = PlayableVureze::Instance()) vureze->Activate();
      eng::Object* o = eng::World().Find(kBossPhase3Trigger);
      if (TriggerAction* trigger = o ? o->GetComponent<TriggerAction>() : nullptr) trigger->TriggerEnterAction();
      else eng::log::Warn("HiveManager: no trigger '{}'", kBossPhase3Trigger);
      break;
    }
    default: break;
  }
}

// A missing object and an object without the component end in the same warning, and the player
// stays put.
void HiveManager::Teleport(const char* name) const {
  eng::Object* o = eng::World().Find(name);
  if (TeleportTrigger* teleporter = o ? o->GetComponent<TeleportTrigger>() : nullptr) teleporter->TeleportPlayer();
  else eng::log::Warn("HiveManager: no teleporter '{}'", name);
}

void HiveManager::FireCinematic(const char* name) const {
  eng::Object* o = eng::World().Find(name);
  if (CinematicTrigger* trigger = o ? o->GetComponent<CinematicTrigger>() : nullptr) trigger->TriggerCinematic();
  else eng::log::Warn("HiveManager: no cinematic trigger '{}'", name);
}

void HiveManager::LoadArea(int n) {
  // Checked against the offsets, because n indexes that array below. A refused index returns
  // before anything changes, so the current area stays on.
  if (n < 0 || n >= kAreaCount) {
    eng::log::Warn("HiveManager: no area {} (0 to {})", n, kAreaCount - 1);
    return;
  }
  // With n = 2, areas 0, 1 and 3 go off, area 2 goes on and the sky offset becomes (500, -100,
  // 500). Empty handles are skipped.
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (eng::Object* area = areas[i].get()) area->SetActive(static_cast<int>(i) == n);
  currentArea = n;
  if (SkyboxCamera* sky = SkyboxCamera::instance.get()) sky->positionOffset = _skyboxPositionOffsets[n];
}

void HiveManager::EnableFactoryFog(bool enable) {
  CameraManager* cams = CameraManager::Instance();
  if (CameraController* free = cams ? cams->playerCameraController.get() : nullptr) free->SetFogEnabled(enable);
}

void HiveManager::StartEndingScene() {
  if (TeleportTrigger* teleporter = endingTeleporter.get()) teleporter->TeleportInstant();
  if (eng::Object* transition = endingUITransition.get()) transition->SetActive(true);
  if (MusicManager* music = MusicManager::Instance()) {
    // FadeIn takes only the track, so its delay and duration have to be set beforehand.
    music->SetFadeDelay(1);
    music->SetFadeDuration(2);
    music->FadeIn(kEndingTrack);
  }
}

void HiveManager::StartCredits() {
  // A second call during the two-second wait would otherwise queue another load and save again.
  if (creditsRoutine_.running()) return;
  creditsRoutine_ = StartRoutine(LoadCreditsDelayed());
  if (TimerManager* timer = TimerManager::instance.get()) timer->EndSpeedrunTimer();
  HubManager::shouldLoadEndingScene = true;
  // Set before the write so that the file holds it. Saving now, not after the wait, keeps the
  // result even if the credits never load.
  SaveManager::GetCurrentSave().finalBoss = true;
  SaveManager::SaveFileToDisk();
}

eng::Routine HiveManager::LoadCreditsDelayed() {
  co_await eng::WaitSeconds(kCreditsDelay);
  LevelLoader::LoadLevel(scenes::kCredits);
}
