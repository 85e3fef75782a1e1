/*
 * Drives a gameplay scene from its start to the change that leaves it. Awake publishes the
 * instance, runs the process-wide setup and creates the service objects that do not exist yet,
 * Start sets the mix and the per-visit flags, and Update then polls for pause, touch and revive
 * presses. The screens share the global time scale: pause, revive and the advert confirmation stop
 * it when they open, and the methods that close them set it back to 1. Other systems hear of
 * pauses, deaths and revives through static signals. Scene changes leave what the next scene needs
 * in statics before they call the loader, because this object belongs to the old scene.
 */
#include "game/core/game_manager.h"

#include "game/core/games_service_manager.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "engine/render/material.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/ads_manager.h"
#include "game/core/fast_math.h"
#include "game/core/language_manager.h"
#include "game/core/level_loader.h"
#include "game/core/music_manager.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/core/settings_manager.h"
#include "game/core/timer_manager.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/cosmetics/studio_manager.h"
#include "game/level/bear_cage.h"
#include "game/level/teleport_trigger.h"
#include "game/player/player_controller.h"
#include "game/player/vehicle_controller.h"
#include "game/progression/arcade_manager.h"
#include "game/progression/hive_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"
#include "game/ui/pause_menu_manager.h"
#include "game/ui/ui_nav_manager.h"

#include <cmath>

TWK_COMPONENT(GameManager) {
  t.order(GameManager::kExecutionOrder);
  t.single();
  t.field("levelName", &GameManager::levelName);
  t.field("playerUI", &GameManager::playerUI);
  t.field("inputs", &GameManager::inputs);
  t.field("pauseMenu", &GameManager::pauseMenu);
  t.field("waterFilter", &GameManager::waterFilter);
  t.field("soundPrefab", &GameManager::soundPrefab);
  t.field("coinUI", &GameManager::coinUI);
  t.field("fpsDisplay", &GameManager::fpsDisplay);
  t.field("normalAudio", &GameManager::normalAudio);
  t.field("underwaterAudio", &GameManager::underwaterAudio);
  t.field("levelLoaderPrefab", &GameManager::levelLoaderPrefab);
  t.field("adsManagerPrefab", &GameManager::adsManagerPrefab);
  t.field("gamesServicePrefab", &GameManager::gamesServicePrefab);
  t.state("waterCamera", &GameManager::waterCamera);
  t.state("isHub", &GameManager::isHub);
  t.state("isArcade", &GameManager::isArcade);
  t.state("isHive", &GameManager::isHive);
  t.state("reviveScreen", &GameManager::reviveScreen);
  t.state("isPlayerUIHidden", &GameManager::isPlayerUIHidden);
  t.state("fps", &GameManager::fps);
  t.state("deltaTime", &GameManager::deltaTime);
  t.state("skyboxRot", &GameManager::skyboxRot);
  t.state("levelStartRealTime", &GameManager::levelStartRealTime);
  t.state("adReward", &GameManager::adReward);
  // Bound to the menus' buttons in the scenes.
  t.method("Pause", &GameManager::Pause);
  t.method("GoToHub", &GameManager::GoToHub);
  t.method("GoToTitleScreen", &GameManager::GoToTitleScreen);
  t.method("RestartLevel", &GameManager::RestartLevel);
  t.method("RespawnAtCheckpoint", &GameManager::RespawnAtCheckpoint);
  t.method("ExitGame", &GameManager::ExitGame);
  t.method("ResumeLevel", &GameManager::ResumeLevel);
  t.method("EndReviveScreen", &GameManager::EndReviveScreen);
  t.method("ConfirmRewardedAd", &GameManager::ConfirmRewardedAd);
  t.method("CancelRewardedAd", &GameManager::CancelRewardedAd);
  t.method("LaunchRewardedAd", &GameManager::LaunchRewardedAd);
  t.method("TogglePlayerUI", &GameManager::TogglePlayerUI);
  t.method("HidePlayerUI", &GameManager::HidePlayerUI);
  t.method("ShowHealthAndPause", &GameManager::ShowHealthAndPause);
  t.method("SolidifyTeleporters", &GameManager::SolidifyTeleporters);
  t.method("ResetEnemiesPos", &GameManager::ResetEnemiesPos);
  // Start launches this routine by the string given here, so the two names have to change
  // together.
  t.routine("CalculateFPS", &GameManager::CalculateFPS);
  t.routine("DamageSFX", &GameManager::DamageSFX);
}

// The lambda runs during static initialisation, which is what performs the registrations; the bool
// exists to give it something to initialise.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("GameManager", "pause", &GameManager::pause);
  eng::RegisterStatic("GameManager", "canPause", &GameManager::canPause);
  eng::RegisterStatic("GameManager", "sfxVolume", &GameManager::sfxVolume);
  eng::RegisterStatic("GameManager", "fastRestart", &GameManager::fastRestart);
  eng::RegisterStatic("GameManager", "levelRestarted", &GameManager::levelRestarted);
  eng::RegisterStatic("GameManager", "currentLevel", &GameManager::currentLevel);
  eng::RegisterStatic("GameManager", "touchSeen", &GameManager::touchSeen);
  eng::StaticRegistry::Get().Add("Time", "timeScale", [] { return eng::json(eng::Time::timeScale()); });
  // The signals are static and outlive a scene, so a reset has to empty them or listeners from
  // before it would still be called.
  eng::StaticRegistry::Get().AddReset("GameManager", "events", [] {
    GameManager::onPauseChanged.Clear();
    GameManager::onPlayerDeath.Clear();
    GameManager::onGameOver.Clear();
    GameManager::onPlayerRevived.Clear();
    GameManager::onResetEnemies.Clear();
  });
  eng::RegisterStaticReset("GameManager", "instance", &GameManager::instance);
  return true;
}();

// ---- statics ----------------------------------------------------------------------------------

UINavManager* GameManager::GetNavManager() {
  // The navigation manager is looked up on the manager's own object. The result is null without a
  // manager or without that component, so callers test it.
  GameManager* gm = instance.get();
  return gm ? gm->GetComponent<UINavManager>() : nullptr;
}

std::string GameManager::GetCurrentLevel() {
  // Asks the runtime for the scene now loaded, whereas currentLevel holds the name stored by the
  // last Awake. Before a runtime exists the answer is an empty string.
  return eng::Runtime::Exists() ? eng::World().sceneName() : std::string();
}

std::uint8_t GameManager::GetLevelSuffix() {
  // Calling back() on an empty string is undefined, so that case leaves first. One character is
  // read: "level_12" would give 2, not 12.
  if (currentLevel.empty()) return 0;
  const char c = currentLevel.back();
  return c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : 0;
}

int GameManager::GetSavedBearCountInCurrentLevel() {
  const int level = GetLevelSuffix();
  if (level == 0) return 0;
  // Level names count from 1 and the saved slots from 0, so "level_3" asks for index 2. The test
  // for 0 above keeps the index from becoming -1.
  return SaveManager::GetCurrentSave().GetSavedBearsCountInLevel(level - 1);
}

// Each step tests its own flag, so Awake can call this in scene after scene at little cost. Until
// the FastMath step has run, its table sine and cosine return 0.
void GameManager::InitGame() {
  if (!LanguageManager::IsInit()) LanguageManager::Init();
  if (!CosmeticsManager::IsInit()) CosmeticsManager::Init();
  if (!FastMath::isInit) FastMath::Init();
  if (!SaveManager::isInit) SaveManager::InitSave("");
}

// ---- lifecycle --------------------------------------------------------------------------------

void GameManager::Awake() {
  // The flag is static, so a scene left through the pause menu would otherwise hand its paused
  // state to this one.
  pause = false;
  instance = this;

  InitGame();

  eng::Runtime& rt = eng::World();
  // The loader, the adverts and the games service are created just when no instance is found, so
  // one that is still alive from earlier is not duplicated. Clearing a template name turns that
  // creation off.
  if (!LevelLoader::isInit && !LevelLoader::instance && !levelLoaderPrefab.empty())
    rt.Instantiate(levelLoaderPrefab);
  if (!AdsManager::instance && !adsManagerPrefab.empty()) rt.Instantiate(adsManagerPrefab);
  if (!GamesServiceManager::instance && !gamesServicePrefab.empty())
    rt.Instantiate(gamesServicePrefab);

  // The scene flags come from exact name matches and are set here, before Start and the
  // scene-change methods read them.
  currentLevel = rt.sceneName();
  isHub = currentLevel == scenes::kHub;
  isArcade = currentLevel == scenes::kArcade;
  isHive = currentLevel == scenes::kHive;

  // Taken from the real clock, which keeps running while the time scale is 0.
  levelStartRealTime = static_cast<float>(eng::Time::realtimeSinceStartup());
  settingsManager = GetComponent<SettingsManager>();
}

void GameManager::Start() {
  // Pause switches to the underwater mix and RestartLevel does not switch back, so a new scene
  // begins by asking for the normal one.
  MoveToNormalMix(0);
  AdsManager::coinsDoubled = false;
  // Clearing this flag makes the first revive of the new visit free again: OnPlayerDeath then
  // leaves the revive button enabled without an advert.
  AdsManager::firstReviveUsed = false;

  StartRoutine("CalculateFPS");

  skybox_ = eng::RenderSettings::Get().skybox;

  const SaveGame& slot = SaveManager::GetCurrentSave();
  // On the last life of an unfinished mission the pause menu's restart button takes no press. With
  // 2 lives left, or once the mission is finished, it stays as it was.
  if (MissionManager::IsMissionValid() && slot.missionLife <= 1 && !slot.hasFinishedMission)
    SetRestartInteractable(false);

  if (PauseMenuManager* menu = pauseMenu.get(); menu && (isHub || currentLevel == scenes::kCredits))
    menu->ReplaceTitleScreenButton();

  eng::Physics::setGravity(eng::Vec3(0, -10, 0));
}

void GameManager::Update() {
  const SettingsManager* settings = settingsManager.get();
  // While the control mapper is open, pause and cancel presses are ignored here. A missing
  // settings manager counts as a closed mapper.
  if (!settings || !settings->controlMapperOpened) {
    if (TWKInput::pause && !pause) {
      // The branch is chosen from the state before the press, so one that reads as both pause and
      // cancel opens the menu without closing it in the same frame.
      Pause();
    } else if (pause && TWKInput::PressCancel()) {
      if (PauseMenuManager* menu = pauseMenu.get()) menu->HandleCancelButton();
    }
  }

  // Moves a tenth of the way to the latest frame time: from 0.016667, one frame of 0.116667 gives
  // 0.026667. Unscaled time keeps the value above 0 during a pause, and CalculateFPS divides by
  // it.
  deltaTime += (eng::Time::unscaledDeltaTime() - deltaTime) * 0.1f;

  if (!touchSeen && eng::Input::touchCount() > 0) {
    // Set before the call, because ToggleHideInputs reads it. The stored setting is passed again,
    // so the first touch reveals the controls unless the player chose to hide them.
    touchSeen = true;
    ToggleHideInputs(hideInputs);
  }

  if (skybox_) {
    // Scaled time is added, so the sky stands still while the time scale is 0.
    skyboxRot += eng::Time::deltaTime();
    skybox_->SetFloat("_Rotation", skyboxRot);
  }

  // The press that opened the revive screen does not close it.
  if (reviveScreen && eng::Time::frameCount() > reviveScreenFrame_ && TWKInput::AnyButton()) EndReviveScreen();
}

void GameManager::OnDestroy() {
  // Undoes the angle Update wrote into the material, which can outlive this manager.
  if (skybox_) skybox_->SetFloat("_Rotation", 0);
}

eng::Routine GameManager::CalculateFPS() {
  while (true) {
    co_await eng::WaitSeconds(0.25);
    // Moves halfway to the current rate at each step. From 0, with frames near 0.016667 s, the
    // meter reads about 30, 45 and then 52.5 on its way to 60.
    lastFps += (1.0 / deltaTime - lastFps) * 0.5;
    // Halves to even, the default rounding mode.
    fps = static_cast<int>(std::nearbyint(lastFps));
    if (eng::Text* label = fpsDisplay.get()) label->SetText(std::to_string(fps) + " FPS");
  }
}

// ---- heads-up display -------------------------------------------------------------------------

void GameManager::TogglePlayerUI(bool state) {
  const CinematicManager* cm = CinematicManager::instance.get();
  // A running cinematic keeps the display off even when it is asked for, while canPause below
  // still follows the request. Pause has its own cinematic test, so the menu stays shut until the
  // cinematic ends.
  const bool show = state && !(cm && cm->isRunning);
  if (eng::Object* ui = playerUI.get()) ui->SetActive(show);
  canPause = state;
  TWKInput::SkipFrame();
}

bool GameManager::IsPlayerUIActive() const {
  const eng::Object* ui = playerUI.get();
  return ui && ui->activeSelf();
}

// Changes opacity and leaves the object active, so IsPlayerUIActive can still return true for a
// hidden display. The flag set at the end is what stops Pause from opening.
void GameManager::HidePlayerUI(bool hide) {
  if (eng::Object* ui = playerUI.get())
    if (auto* group = ui->GetComponent<eng::CanvasGroup>()) group->alpha = hide ? 0.0f : 1.0f;
  isPlayerUIHidden = hide;
}

void GameManager::ToggleHideInputs(bool active) {
  hideInputs = active;
  eng::Object* ui = playerUI.get();
  if (!ui) return;
  const eng::Window* window = eng::Window::Get();
  // With the setting off, an open window and no touch yet, this is true; after the first touch it
  // is false. With the setting on it is true in both cases.
  const bool hidden = active || (!touchSeen && window && window->open());
  // The touch controls are taken to be the first three children of the display, so their order in
  // the scene matters. The bound also covers a display with fewer children.
  for (int i = 0; i < std::min(3, ui->childCount()); ++i)
    if (auto* group = ui->child(i)->GetComponent<eng::CanvasGroup>()) group->alpha = hidden ? 0.0f : 1.0f;
}

void GameManager::ShowHealthAndPause(bool show) {
  eng::Object* ui = playerUI.get();
  if (!ui) return;
  for (const char* name : {paths::kOxygenAnchor, paths::kHealthIcon, paths::kPauseButton})
    if (eng::Object* o = ui->Find(name)) o->SetActive(show);
}

// ---- pause and screens ------------------------------------------------------------------------

void GameManager::Pause() {
  // The conditions guard opening alone. Closing passes even if canPause has turned false
  // meanwhile, so a pause cannot get stuck. The revive screen is among them because it also holds
  // time at 0, and closing a pause over it would set time running.
  if (!pause) {
    const CinematicManager* cm = CinematicManager::instance.get();
    if (!canPause || (cm && cm->isRunning) || StudioManager::isRunning || LevelLoader::isLoading || reviveScreen ||
        isPlayerUIHidden)
      return;
  }

  pause = !pause;
  eng::Time::setTimeScale(pause ? 0.0f : 1.0f);

  if (PauseMenuManager* menu = pauseMenu.get()) menu->EnablePauseMenu(pause);
  if (eng::Object* coins = coinUI.get()) coins->SetActive(!pause);

  if (pause) {
    // The underwater mix doubles as the muffled sound of the pause menu.
    MoveToMix(underwaterAudio, 0);
  } else {
    // With the camera under water the mix is already the right one, so resuming leaves it alone.
    if (!waterCamera) MoveToNormalMix(0);
    if (UINavManager* nav = GetNavManager()) nav->ShowCursor(false);
  }

  const PlayerController* player = PlayerController::instance.get();
  // One set of touch controls is switched with the pause: the vehicle's gyro or plain set while
  // the player is in a vehicle, the normal set otherwise.
  eng::Object* controls = nullptr;
  if (player && player->inVehicle)
    controls = Find(VehicleController::gyroControls ? paths::kVehicleInputsGyro : paths::kVehicleInputs);
  else
    controls = inputs.get();
  if (controls) controls->SetActive(!pause);

  // The tips are scaled to nothing instead of being deactivated, so their own active state is the
  // same after the pause.
  if (eng::Object* ui = playerUI.get())
    if (eng::Object* tips = ui->Find(paths::kVurezeTips)) tips->transform().setLocalScale(eng::Vec3(pause ? 0.0f : 1.0f));

  // Raised last, so listeners find the time scale, the menu and the mix already switched.
  onPauseChanged.Raise(pause);
}

void GameManager::EndReviveScreen() {
  reviveScreen = false;
  SetActive(paths::kRevive, false);
  eng::Time::setTimeScale(1);
  if (UINavManager* nav = GetNavManager()) nav->ShowCursor(false);
}

void GameManager::OnPlayerDeath() {
  // Puts time back to normal first, so a death during slowed or stopped time does not freeze what
  // follows it.
  eng::Time::setTimeScale(1);
  if (TimerManager* timer = TimerManager::instance.get()) timer->StopTimer();
  SolidifyTeleporters(true);
  // Music stops, the death camera and the endless wait shot start, a running mission fails.
  onPlayerDeath.Raise();

  // Tested after the signal, so it sees the mission state the listeners left behind. With a
  // mission still valid, neither the game-over screen nor onGameOver follows.
  if (MissionManager::IsMissionValid()) return;
  SetActive(paths::kGameOver, true);
  // A revive after the free one of this visit needs an advert: without one loaded it cannot be
  // pressed.
  if (eng::Object* revive = Find(paths::kGameOverRevive))
    if (auto* button = revive->GetComponent<eng::Button>())
      button->SetInteractable(!AdsManager::firstReviveUsed || AdsManager::IsRewardedReady());
  if (UINavManager* nav = GetNavManager()) nav->SetSelectedObject(Find(paths::kGameOverHub), 0.5f);
  onGameOver.Raise();
}

void GameManager::OnPlayerRevived() {
  SetActive(paths::kGameOver, false);
  reviveScreen = true;
  // Update compares this with the current frame: opened on frame 900, the screen can be closed by
  // a button from frame 901 on.
  reviveScreenFrame_ = eng::Time::frameCount();
  eng::Time::setTimeScale(0);
  SetActive(paths::kRevive, true);
  // The wait shot ends, the death camera goes, the scene's music plays again, the boss resumes.
  onPlayerRevived.Raise();
}

void GameManager::ConfirmRewardedAd(const std::string& reward) {
  eng::Object* screen = Find(paths::kAdScreen);
  // One confirmation at a time: an offer pressed while one is open is not a second dialog.
  if (screen && screen->activeSelf()) return;
  // Kept until the player answers. LaunchRewardedAd passes it on, and CancelRewardedAd clears it.
  adReward = reward;
  eng::Time::setTimeScale(0);
  LockScreensUnder(screen);
  if (screen) screen->SetActive(true);
  if (UINavManager* nav = GetNavManager()) nav->SetSelectedObject(Find(paths::kAdScreenWatch), true);
  // The hub and arcade managers' objects stay off while the question is open; both answers switch
  // them on again.
  SetHubAndArcadeActive(false);
}

void GameManager::CancelRewardedAd() {
  adReward.clear();
  eng::Time::setTimeScale(1);
  SetActive(paths::kAdScreen, false);
  UnlockScreens();
  if (UINavManager* nav = GetNavManager()) nav->GoBackToPreviousSelection();
  SetHubAndArcadeActive(true);
}

void GameManager::LaunchRewardedAd() {
  // Undoes what ConfirmRewardedAd set up before the advert is requested, so the advert starts with
  // the dialog closed, time running and the screens beneath it usable. An empty reward just closes
  // the dialog.
  eng::Time::setTimeScale(1);
  SetActive(paths::kAdScreen, false);
  UnlockScreens();
  SetHubAndArcadeActive(true);
  if (!adReward.empty())
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedAd(adReward);
}

void GameManager::ShowBossName(const std::string& key, float delay) {
  if (eng::Object* name = Find(paths::kBossTextName))
    if (auto* label = name->GetComponent<eng::Text>()) label->SetText(LanguageManager::GetText(key));
  // An earlier banner's routine must stop first, or its closing step would cut the new banner
  // short: with no delay, a second call 3 s after the first would lose its banner after 0.5 s. A
  // banner already open stays open, with the new name, through the new delay.
  TWKUtils::TryStopRoutine(this, bossRoutine_);
  bossRoutine_ = StartRoutine(BossNameRoutine(delay));
}

eng::Routine GameManager::BossNameRoutine(float delay) {
  co_await eng::WaitSeconds(delay);
  SetActive(paths::kBossText, true);
  co_await eng::WaitSeconds(3.5);
  SetActive(paths::kBossText, false);
}

void GameManager::ShowWaterFilter(bool show) {
  // Repeated calls with the same state end here, so they do not restart the audio transition. The
  // stored flag also tells Pause and DamageSFX which mix to return to.
  if (show == waterCamera) return;
  waterCamera = show;
  if (eng::Object* f = waterFilter.get()) f->SetActive(show);
  MoveToMix(show ? underwaterAudio : normalAudio, 0.1f);
}

eng::Routine GameManager::DamageSFX() {
  MoveToMix(underwaterAudio, 0);
  // Holds the muffled mix for 0.2 s before a 3 s fade back. The water flag is read after the wait,
  // so surfacing in between leads to the normal mix.
  co_await eng::WaitSeconds(0.2);
  // Back to the mix that fits where the camera is: a hit under water stays muffled.
  MoveToMix(waterCamera ? underwaterAudio : normalAudio, 3);
}

// ---- scene changes ----------------------------------------------------------------------------

void GameManager::GoToHub() {
  // Refuses while an advert runs or a load is under way, so a second press cannot change the
  // respawn point or start another load.
  if (AdsManager::IsAdRunning() || LevelLoader::isLoading) return;
  MoveToNormalMix(0);
  eng::Time::setTimeScale(1);
  std::string target;
  // The order decides where the player comes out: a mission played in "level_3" gives "Mission",
  // and the same scene without one gives "3". A scene outside these cases whose name does not end
  // in a digit gives "0".
  if (isHive) target = "Hive";
  else if (isArcade) target = "Arcade";
  else if (MissionManager::IsMissionValid()) target = "Mission";
  else if (isHub) target = "";
  else target = std::to_string(GetLevelSuffix());
  // Static, and set before the load, so the value is there when the hub scene starts.
  HubManager::respawnPoint = target;
  LevelLoader::LoadLevel(scenes::kHub);
}

void GameManager::GoToTitleScreen() {
  // Neither Awake nor Start touches the time scale, so leaving from the pause menu has to restore
  // it here or the next scene would begin frozen.
  eng::Time::setTimeScale(1);
  LevelLoader::LoadLevel(scenes::kSaveSelect);
}

void GameManager::RestartLevel() {
  if (AdsManager::IsAdRunning() || LevelLoader::isLoading) return;
  // Static, so the reloaded scene can tell a restart from a first visit.
  levelRestarted = true;
  if (isHub) HubManager::respawnPoint = "";
  eng::Time::setTimeScale(1);
  ReloadScene();
}

void GameManager::RespawnAtCheckpoint() {
  HiveManager* hive = HiveManager::instance.get();
  if (!isHive || !hive) return;
  // The current checkpoint lives in the scene's hive manager, which the reload replaces, so it is
  // copied into a static first. The timer saves its time before the reload as well.
  HiveManager::targetRespawnCheckpoint = hive->currentCheckpoint;
  if (TimerManager* timer = TimerManager::instance.get()) timer->SaveRespawnCheckpointTime();
  ReloadScene();
}

void GameManager::ExitGame() { eng::World().Quit(); }

void GameManager::ResumeLevel() {
  // The handle reads as null once the cage is destroyed or if none was set, and the call then does
  // nothing.
  if (BearCage* cage = currentCage.get()) cage->ResumeGame();
}

void GameManager::SetCurrentCage(BearCage* cage) { currentCage = cage; }

void GameManager::ReloadScene() const { LevelLoader::LoadLevel(eng::World().sceneName()); }

// ---- level objects ----------------------------------------------------------------------------

void GameManager::SolidifyTeleporters(bool solid) {
  // Looks the teleporters up at the moment of the call, so ones created after the scene started
  // are included.
  for (TeleportTrigger* t : eng::World().FindObjectsOfType<TeleportTrigger>()) t->SetSolid(solid);
}

void GameManager::ResetEnemiesPos() {
  onResetEnemies.Raise();
}

void GameManager::DebugLine(const std::string& text) {
  if (eng::Object* debug = Find(paths::kDebug))
    if (auto* label = debug->GetComponent<eng::Text>()) label->SetText(label->text + "\n" + text);
}

// ---- helpers ----------------------------------------------------------------------------------

eng::Object* GameManager::Find(std::string_view path) const { return object().Find(path); }

// A path that is not found is skipped, so a scene without one of these screens can use the same
// manager.
void GameManager::SetActive(std::string_view path, bool active) const {
  if (eng::Object* o = object().Find(path)) o->SetActive(active);
}

void GameManager::LockScreensUnder(eng::Object* dialog) {
  // Releases the locks of an earlier dialog first, so the list describes the present one alone.
  UnlockScreens();
  if (!dialog || !dialog->parent()) return;
  eng::Object* canvas = dialog->parent();
  // The screens open beside the dialog stay in view but take no press, from the pointer or the
  // pad, until it is answered: nothing under it can close the game's way out of it.
  for (int i = 0; i < canvas->childCount(); ++i) {
    eng::Object* screen = canvas->child(i);
    // Screens closed at this moment are passed over, and one opened later is not locked.
    if (screen == dialog || !screen->activeSelf()) continue;
    // A group that was already inert is not recorded, so UnlockScreens does not enable something
    // that other code had turned off.
    if (auto* group = screen->GetComponent<eng::CanvasGroup>(); group && group->interactable) {
      group->interactable = false;
      lockedScreens_.emplace_back(group);
    }
  }
}

void GameManager::UnlockScreens() {
  // The handles allow for a screen destroyed while the dialog was open: it reads as null and is
  // skipped. With the list emptied afterwards, a second call does nothing.
  for (const eng::Handle<eng::CanvasGroup>& group : lockedScreens_)
    if (eng::CanvasGroup* g = group.get()) g->interactable = true;
  lockedScreens_.clear();
}

void GameManager::SetHubAndArcadeActive(bool active) const {
  if (HubManager* hub = HubManager::instance.get()) hub->object().SetActive(active);
  if (ArcadeManager* arcade = ArcadeManager::instance.get()) arcade->object().SetActive(active);
}

void GameManager::MoveToNormalMix(float seconds) { MoveToMix(normalAudio, seconds); }

void GameManager::MoveToMix(const eng::AudioMixerSnapshot& snapshot, float seconds) {
  // Without a usable snapshot or a mixer the request is dropped, so callers need no test of their
  // own.
  if (snapshot && eng::Audio::mixer()) snapshot.TransitionTo(seconds);
}

void GameManager::SetRestartInteractable(bool interactable) {
  PauseMenuManager* menu = pauseMenu.get();
  eng::Object* main = menu ? menu->mainScreen.get() : nullptr;
  // The button is searched for inside the menu's main screen, and a missing link anywhere in the
  // chain leaves everything as it was.
  if (eng::Object* restart = main ? main->Find(paths::kRestartButton) : nullptr)
    if (auto* button = restart->GetComponent<eng::Button>()) button->SetInteractable(interactable);
}

// ---- one-shot sounds --------------------------------------------------------------------------

eng::AudioSource* GameManager::PlayOneShot(eng::Object* sound, const eng::AudioClipPtr& clip, float minPitch,
                                           float maxPitch, float volume) {
  // Covers a template that produced no object. The clip has no such test and is dereferenced
  // below, so callers must turn a null one away first, as CreateSound and Create2DSound do.
  if (!sound) return nullptr;
  auto* source = sound->GetComponent<eng::AudioSource>();
  // A template without an audio source gets one, so the settings below have something to act on.
  if (!source) source = sound->AddComponent<eng::AudioSource>();
  source->clip = clip;
  // The range is in percent: 90 to 110 gives a pitch between 0.9 and 1.1, and equal bounds give a
  // fixed one.
  source->pitch = eng::Random::Range(minPitch, maxPitch) / 100.0f;
  source->volume = volume;
  source->Play();
  // The clip lasts length / pitch of real time; a held playhead (pitch 0) gets the plain length.
  const double length = clip->length();
  // A 2 s clip at pitch 0.8 lasts 2.5 s, so its object is removed after 2.6 s; the extra tenth
  // keeps the end from being cut.
  const double lasts = source->pitch > 0 ? length / source->pitch : length;
  StartRoutine(RemoveWhenPlayed(eng::Handle<eng::Object>(sound), lasts + 0.1));
  return source;
}

eng::Routine GameManager::RemoveWhenPlayed(eng::Handle<eng::Object> sound, double seconds) {
  // Waits in real time, so sounds started while the game is paused are removed too. The handle
  // covers an object that was destroyed before the wait ended.
  co_await eng::WaitRealSeconds(seconds);
  if (eng::Object* o = sound.get()) eng::Destroy(o);
}

void GameManager::CreateSound(const eng::AudioClipPtr& clip, const eng::Vec3& position, float minPitch,
                              float maxPitch, float volume, float range) {
  if (!clip) return;
  eng::Object* sound = eng::World().Instantiate(soundPrefab, position, eng::Quat(1, 0, 0, 0));
  // The caller's volume is a share of the effects setting: 0.5 at a setting of 0.85 plays at
  // 0.425. The range is applied if a source came back, so a missing template object ends quietly.
  if (eng::AudioSource* source = PlayOneShot(sound, clip, minPitch, maxPitch, sfxVolume * volume))
    source->maxDistance = range;
}

void GameManager::Create2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume,
                                bool music) {
  if (!clip) return;
  // Without a main camera the sound is placed at the origin, which does not change how it is heard
  // because its spatial blend is set to 0 below.
  eng::Vec3 at(0.0f);
  if (eng::Camera* cam = eng::Camera::main()) at = cam->transform().position();
  eng::Object* sound = eng::World().Instantiate(soundPrefab, at, eng::Quat(1, 0, 0, 0));
  if (!sound) return;
  // Non-positional and outside the groups, so the underwater mix does not muffle it.
  if (auto* source = sound->GetComponent<eng::AudioSource>()) {
    // Done before PlayOneShot, which starts playback, so the sound is flat and ungrouped from its
    // first sample.
    source->spatialBlend = 0;
    source->outputGroup.clear();
  }
  PlayOneShot(sound, clip, minPitch, maxPitch, (music ? MusicManager::GetVolumeSetting() : sfxVolume) * volume);
}

void GameManager::Create2DSoundDelayed(const eng::AudioClipPtr& clip, float delay, float minPitch, float maxPitch,
                                       float volume, bool /*music*/) {
  // The clip is captured by copy because the reference parameter may be gone when the delay ends.
  // The effects volume is read when the sound starts, so a setting changed during the delay
  // applies.
  TWKUtils::Invoke(this, [this, clip, minPitch, maxPitch, volume] { Create2DSound(clip, minPitch, maxPitch, volume, false); },
                   delay);
}
