/*
 * Takes the player over at a trigger, shows a panel, then either gives control back or leaves for
 * another scene. OnTriggerEnter stops the player's physics and sets playerIn; CancelArcade reverts
 * both. StartArcade sets starting, plays the departure and calls LoadLevel after a delay. isExit
 * picks the panels and the destination: the arcade when it is false, the hub when it is true.
 */
#include "game/arcade/arcade_entrance.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/ads_manager.h"
#include "game/core/coins_manager.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/level_loader.h"
#include "game/core/music_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/player/player_controller.h"
#include "game/progression/arcade_manager.h"
#include "game/progression/hub_manager.h"
#include "game/ui/ui_nav_manager.h"

#include <string>

TWK_COMPONENT(ArcadeEntrance) {
  t.field("playerTarget", &ArcadeEntrance::playerTarget);
  t.field("cameraPos", &ArcadeEntrance::cameraPos);
  t.field("isExit", &ArcadeEntrance::isExit);
  t.state("playerIn", &ArcadeEntrance::playerIn);
  t.state("starting", &ArcadeEntrance::starting);
  t.method("StartArcade", &ArcadeEntrance::StartArcade);
  t.method("CancelArcade", &ArcadeEntrance::CancelArcade);
  t.method("LoadLevel", &ArcadeEntrance::LoadLevel);
}

namespace {

void ShowPlayerUI(bool show) {
  if (GameManager* gm = GameManager::instance.get()) gm->TogglePlayerUI(show);
}

}  // namespace

void ArcadeEntrance::Start() {
  // The doubled-coins reward leaves the scene through its entrance, as the go button does.
  AdsManager::onRewardGranted.Listen(*this, [this](const std::string& reward) {
    if (reward == ad_rewards::kDoubleCoinsArcade) StartArcade();
  });
}

void ArcadeEntrance::OnTriggerEnter(eng::Collider& other) {
  // Ignoring entries while playerIn is set keeps a second trigger event from placing the player
  // again and reopening the panel.
  if (starting || playerIn || !other.object().CompareTag(tags::kPlayer)) return;
  PlayerController* player = PlayerController::instance.get();
  if (!player) return;
  // Physics goes off before the player is placed, so it cannot move the bear away from the target
  // while the panel is open.
  player->EnablePhysics(false);
  if (const eng::Object* target = playerTarget.get()) {
    player->SetPosition(target->transform().position());
    player->SetRotation(target->transform().rotation());
  }
  ShowPlayerUI(false);
  // Set before the panel is looked up, so that if the panel is missing the cancel press still
  // frees the player.
  playerIn = true;
  if (isExit) {
    if (ArcadeManager* arcade = ArcadeManager::instance.get()) arcade->OpenExitWindow();
    return;
  }
  eng::Object* panel = eng::World().FindPath(paths::kHubArcadePanel);
  if (!panel) return;
  panel->SetActive(true);
  if (UINavManager* nav = GameManager::GetNavManager()) nav->SetSelectedObject(panel->Find("Go"), kSelectDelay);
}

void ArcadeEntrance::Update() {
  // While paused the cancel press belongs to the pause menu.
  if (playerIn && !starting && !GameManager::pause && TWKInput::PressCancel()) CancelArcade();
}

void ArcadeEntrance::CancelArcade() {
  // Once a departure has begun the scene load is already scheduled, so the player must not be
  // released.
  if (starting) return;
  if (isExit) {
    // Both exit panels: the confirm panel must not stay live while the bear walks.
    TWKUtils::TryDisableGameobject(paths::kArcadeExitPanel);
    TWKUtils::TryDisableGameobject(paths::kArcadeConfirmPanel);
  } else {
    TWKUtils::TryDisableGameobject(paths::kHubArcadePanel);
  }
  ShowPlayerUI(true);
  if (PlayerController* player = PlayerController::instance.get()) player->EnablePhysics(true);
  playerIn = false;
  if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);
}

void ArcadeEntrance::StartArcade() {
  // The panel and the reward can both call this; the flag lets only the first schedule a load, and
  // nothing here clears it again.
  if (starting) return;
  starting = true;
  if (isExit) {
    TWKUtils::TryDisableGameobject(paths::kArcadeExitPanel);
    TWKUtils::TryDisableGameobject(paths::kArcadeConfirmPanel);
  } else {
    TWKUtils::TryDisableGameobject(paths::kHubArcadePanel);
  }
  if (CinematicManager* cinematics = CinematicManager::instance.get()) {
    const eng::Object* pose = cameraPos.get();
    // Without a cameraPos object the shot is taken from the entrance's own position and angles.
    const eng::Transform& t = pose ? pose->transform() : transform();
    cinematics->StartCinematic(Cinematic("", t.position(), t.eulerAngles(), CameraMode::Wait, kShotDuration, "", 100, 0));
  }
  if (MusicManager* music = MusicManager::Instance()) {
    // The fade length is set first so that it is in place when StopAll runs.
    music->SetFadeDuration(kMusicFade);
    music->StopAll();
  }
  if (PlayerController* player = PlayerController::instance.get()) player->ArcadeAnimation();
  PlayParticles();
  // The wait leaves time for the shot, the music fade and the player's animation before the scene
  // goes.
  TWKUtils::Invoke(this, [this] { LoadLevel(); }, kLoadDelay);
}

void ArcadeEntrance::PlayParticles() const {
  // The effects are found by child index, so reordering the children changes what plays. With five
  // children only index 4 is tried, and a child without a particle system is passed over.
  for (int i : {4, 5}) {
    if (i >= object().childCount()) continue;
    if (auto* fx = object().child(i)->GetComponent<eng::ParticleSystem>()) fx->Play();
  }
}

void ArcadeEntrance::LoadLevel() {
  if (!isExit) {
    LevelLoader::LoadLevel(scenes::kArcade);
    return;
  }
  const CoinsManager* coins = CoinsManager::Instance();
  // The count is read before the hub load is requested, while this scene's coins manager is still
  // there; reaching exactly kAchievementCoins is enough.
  if (coins && coins->GetCurrentCoinCount() >= kAchievementCoins)
    GamesServiceManager::UnlockAchievement(GamesServiceManager::achievementArcadeCoins);
  // A static, so the value outlives this object and is already set when the hub loads.
  HubManager::respawnPoint = "Arcade";
  LevelLoader::LoadLevel(scenes::kHub);
}
