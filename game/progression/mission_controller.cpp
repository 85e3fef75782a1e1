/*
 * Drives one mission attempt from the level's start to its end panel. Start checks the mission,
 * shows its content, requests the introduction and only then charges a life; later WinMission or
 * FailMission settles the outcome, and whichever comes second does nothing. Lives, tokens and the
 * day's win are kept in the save, which outlives the scene. The end panels sit under the game
 * manager's object and are found there by path.
 */
#include "game/progression/mission_controller.h"

#include "engine/render/components.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/language_manager.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_utils.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/player/player_controller.h"
#include "game/progression/mission_cinematic.h"
#include "game/progression/mission_manager.h"
#include "game/progression/missions/mission_paths.h"
#include "game/ui/ui_nav_manager.h"

#include <string>

TWK_COMPONENT(MissionController) {
  t.field("particles", &MissionController::particles);
  t.field("headsetSprite", &MissionController::headsetSprite);
  t.state("success", &MissionController::success);
  t.state("failed", &MissionController::failed);
  t.method("FailMission", &MissionController::FailMission);
  t.method("WinMission", &MissionController::WinMission);
  t.method("PlayMissionCinematic", &MissionController::PlayMissionCinematic);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("MissionController", "instance", &MissionController::instance);
  return true;
}();

namespace {

constexpr eng::Vec3 kCameraOffset{0, 2, -6};  // behind and above the start point
constexpr eng::Vec3 kWinCoinOffset{0, 0, 2};   // straight ahead of the camera
constexpr eng::Vec3 kWinCoinTilt{110, 0, 20};
constexpr float kWinCoinSpin = 100;  // degrees per second

// Null means that either the game manager or the child is absent; the callers then leave the panel
// out.
eng::Object* UnderGameManager(const char* path) {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->object().Find(path) : nullptr;
}

// Accepts a label or a container holding one, and ignores null, so the result of a failed Find can
// be passed straight in.
void SetText(eng::Object* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<eng::Text>()) label->SetText(text);
  else if (auto* child = o->GetComponentInChildren<eng::Text>(true)) child->SetText(text);
}

void SelectLater(eng::Object* button) {
  if (UINavManager* nav = GameManager::GetNavManager(); nav && button) nav->SetSelectedObject(button, MissionController::kSelectDelay);
}

}  // namespace

void MissionController::Awake() {
  // A death in this level's mission fails it; the game manager then opens no game-over screen.
  GameManager::onPlayerDeath.Listen(*this, [this] {
    // Awake registers this listener before Start has decided whether the controller stays. One
    // that is being removed has not claimed the instance, so a death does not count as its
    // failure.
    if (instance.get() == this && MissionManager::IsMissionValid()) FailMission();
  });
}

void MissionController::OnDestroy() {
  // Another controller may already have claimed the handle; it is then left alone.
  if (instance.get() == this) instance.reset();
}

void MissionController::Start() {
  if (!MissionManager::IsMissionValid()) {
    eng::Destroy(&object());
    return;
  }
  // Claimed only after the mission has proved valid for this level, so a controller that removes
  // itself is not found through the handle.
  instance = this;
  eng::Object* mission =
      object().Find(std::string(mission_paths::kMissionPrefix) + std::to_string(MissionManager::currentMission));
  // A level without content for this id ends the setup here, before a life is taken.
  if (!mission) return;
  ShowMission(*mission);

  SaveGame& save = SaveManager::GetCurrentSave();
  // The heads-up display shows the lives as they are before this attempt is paid.
  if (GameManager* gm = GameManager::instance.get())
    if (eng::Object* counter = gm->coinUI.get()) SetText(counter, "x" + std::to_string(save.missionLife));
  if (eng::Object* headset = headsetSprite.get()) headset->SetActive(true);

  missionCinematic = mission->GetComponent<MissionCinematic>();
  PlayMissionCinematic();
  TWKUtils::Invoke(this, [] {
    if (MusicManager* music = MusicManager::Instance()) {
      music->StopAll();
      music->FadeIn(mission_paths::kMissionTrack);
    }
  }, kMusicDelay);

  // A practice run after the day's win costs nothing and writes nothing.
  if (!save.hasFinishedMission && save.missionLife > 0) {
    // Entering with 3 lives shows "x3" while the save already holds 2: a failure leaves 2, and the
    // day's first win returns the life for 3. Saving at once means that quitting the level does
    // not bring the life back.
    --save.missionLife;
    SaveManager::SaveFileToDisk();
  }
}

void MissionController::ShowMission(eng::Object& mission) {
  mission.SetActive(true);
  PlayerController* player = PlayerController::instance.get();
  if (mission.childCount() > 0 && player) {
    // The first child of the mission's object marks the start, so its place in the child order
    // matters. Only its yaw goes to the bear, while the camera offset is turned by the marker's
    // full rotation.
    const eng::Transform& start = mission.child(0)->transform();
    // The start point has to be stored before ResetPos, which sends the bear to it.
    player->SetStartPos(start.position(), start.eulerAngles().y);
    player->ResetPos();
    if (CameraManager* cams = CameraManager::Instance())
      if (CameraController* free = cams->playerCameraController.get())
        free->SetCameraPos(start.position() + start.rotation() * kCameraOffset);
  }
  for (const char* name : mission_paths::kNormalContent) TWKUtils::TryDisableGameobject(name);
  // Worn for the run only: the slot's equipped hat stays as it is.
  if (player)
    if (BearCosmetics* looks = player->GetCosmeticsScript()) looks->DisplayCosmetic(kHeadsetHat, Cosmetic::CosmeticType::Hat);
}

void MissionController::Update() {
  eng::Object* fx = particles.get();
  const PlayerController* player = PlayerController::instance.get();
  if (!fx || !player) return;
  fx->transform().setPosition(player->transform().position() + 2.0f * player->dir + eng::Vec3(0, -1, 0));
}

void MissionController::PlayMissionCinematic() {
  if (MissionCinematic* intro = missionCinematic.get()) intro->PlayCinematic();
}

void MissionController::WinMission() {
  if (MissionEnded()) return;
  success = true;
  SaveGame& save = SaveManager::GetCurrentSave();
  // Only the first win of the day pays: one token, plus the life that Start took. A practice win
  // skips this block and the coin but still gets the end panel.
  if (!save.hasFinishedMission) {
    // Written at the next commit point: leaving the level banks the coins and writes the file.
    save.hasFinishedMission = true;
    ++save.missionTokens;
    ++save.missionLife;
    StartRoutine(WinCoin());
  }
  if (PlayerController* player = PlayerController::instance.get()) {
    // The outcome is settled, so the bear stops and can no longer be hurt while the panel is up.
    player->SetInvulnerable(true);
    player->StopVelocity();
  }
  // The camera holds where it is behind the panel.
  if (CinematicManager* cm = CinematicManager::instance.get())
    if (const eng::Camera* cam = CameraManager::ViewCamera())
      cm->StartCinematic(Cinematic("", cam->transform().position(), cam->transform().eulerAngles(), CameraMode::Wait,
                                   99999, "", 100, 0));
  ShowEndPanel();
}

void MissionController::ShowEndPanel() {
  eng::Object* panel = UnderGameManager(mission_paths::kEndMission);
  if (!panel) return;
  panel->SetActive(true);
  SelectLater(panel->Find(mission_paths::kEndMissionHub));
  const TimerManager* timer = TimerManager::instance.get();
  // An egg hunt won with 120 s left shows 300 - 120 = 180 s; the other missions show the timer's
  // value unchanged.
  float seconds = timer ? timer->GetTimer() : 0;
  // The egg hunt's timer counts down from its full time.
  if (MissionManager::GetMissionType() == "mission_egg") seconds = kEggHuntSeconds - seconds;
  SetText(panel->Find(mission_paths::kEndMissionTime),
          LanguageManager::GetText("ui_time") + " : " + TimerManager::SecondToTime(seconds, true));
}

void MissionController::FailMission() {
  if (MissionEnded()) return;
  // Set before the panel is looked up, so the failure stands, and a later win is refused, even
  // when there is no panel to show.
  failed = true;
  eng::Object* panel = UnderGameManager(mission_paths::kMissionFailed);
  if (!panel) return;
  panel->SetActive(true);
  // In a paid attempt Start has already taken the life: entering with 1 shows "x0" here and hides
  // the retry button.
  const int lives = SaveManager::GetCurrentSave().missionLife;
  SetText(panel->Find(mission_paths::kFailedLife), "x" + std::to_string(lives));
  if (eng::Object* retry = panel->Find(mission_paths::kFailedRetry)) {
    retry->SetActive(lives > 0);
    if (lives > 0) SelectLater(retry);
  }
}

eng::Routine MissionController::WinCoin() {
  eng::Object* coin = object().Find(mission_paths::kWinCoin);
  eng::Camera* cam = CameraManager::ViewCamera();
  if (!coin || !cam) co_return;
  eng::Transform& camT = cam->transform();
  // Parented first, so that the local position set next is measured from the camera and the coin
  // stays in view as the camera moves.
  coin->transform().SetParent(&camT, false);
  coin->transform().setLocalPosition(kWinCoinOffset);
  coin->SetActive(true);
  const double start = eng::Time::time();
  for (;;) {
    // The spin is worked out from the elapsed time, not added up per frame, so its speed does not
    // depend on the frame rate: after 1.8 s it has turned 180 degrees. Subtracting as doubles
    // before narrowing keeps the small difference exact in a long session.
    const float t = static_cast<float>(eng::Time::time() - start);
    coin->transform().setLocalEulerAngles(camT.eulerAngles() + kWinCoinTilt + eng::Vec3(0, kWinCoinSpin * t, 0));
    co_await eng::NextFrame();
  }
}
