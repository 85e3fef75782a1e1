#pragma once
// The manager of every gameplay scene: the one-time start-up of the process, the scene flags,
// pausing, the heads-up display, the death, revive and advert-confirmation screens, the boss
// banner, the underwater filter and mix, the frame-rate meter, one-shot sounds and the scene
// changes the menus ask for. A destroyed instance reads as none.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/render/material.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>
#include <vector>

class UINavManager;
class PauseMenuManager;
class SettingsManager;
class BearCage;

class GameManager : public eng::Component {
 public:
  // Runs after the input facade and before the settings.
  static constexpr int kExecutionOrder = -50;

  static inline eng::Handle<GameManager> instance;

  std::string levelName;  // translation key of the scene's display name
  static inline bool pause = false;
  static inline bool canPause = true;
  bool waterCamera = false;
  eng::Handle<eng::Object> playerUI;  // the heads-up display root
  eng::Handle<eng::Object> inputs;    // the on-screen touch controls
  eng::Handle<PauseMenuManager> pauseMenu;
  eng::Handle<eng::Object> waterFilter;
  std::string soundPrefab;  // template of a one-shot sound object
  // Setting / 100 x 0.85, written by the options; 0 until then.
  static inline float sfxVolume = 0;
  eng::Handle<eng::Object> coinUI;
  eng::AudioMixerSnapshot normalAudio{"Normal"}, underwaterAudio{"Underwater"};
  bool isHub = false, isArcade = false, isHive = false;
  bool reviveScreen = false;
  bool isPlayerUIHidden = false;
  // A desktop player steers with keys or a pad: there the touch controls stay transparent, as
  // the hidden-inputs setting makes them, until a first finger is seen. Without a window (headless)
  // the game behaves as on a touch device. Process-wide, so a touch counts for every later scene.
  static inline bool touchSeen = false;
  bool hideInputs = false;  // the hidden-inputs setting last applied
  int fps = 0;
  // Smoothed in floating point: an integer meter loses the last step and settles below the
  // true rate.
  double lastFps = 0;
  float deltaTime = 0.016667f;  // smoothed real frame time
  eng::Handle<eng::Text> fpsDisplay;
  float skyboxRot = 0;
  static inline bool fastRestart = false;
  static inline bool levelRestarted = false;
  eng::Handle<BearCage> currentCage;
  static inline std::string currentLevel = "hub";
  std::string levelLoaderPrefab = "Level Loader";
  std::string adsManagerPrefab = "Ads Manager";
  // Made when a start past the title (the runner's --scene) has no games service yet.
  std::string gamesServicePrefab = "Games Service";
  float levelStartRealTime = 0;
  eng::Handle<SettingsManager> settingsManager;
  std::string adReward;

  // ---- events ----
  // What other systems do on a pause, a death or a revive is theirs: cameras, music, cinematics,
  // missions and bosses listen (from their Awake, owned by themselves) instead of the manager
  // calling each. Process-wide, so a listener needs no manager to exist yet.
  static inline eng::Signal<bool> onPauseChanged;  // pausing flipped; the new state
  static inline eng::Signal<> onPlayerDeath;       // after the time, timer and teleporter steps
  static inline eng::Signal<> onGameOver;          // the game-over screen opened (no mission ran)
  static inline eng::Signal<> onPlayerRevived;     // after the revive screen opened
  static inline eng::Signal<> onResetEnemies;      // every active enemy back to its start


  // ---- statics ----
  static UINavManager* GetNavManager();
  static std::string GetCurrentLevel();
  // The last character of `currentLevel` as a digit ("level_3" gives 3); 0 otherwise.
  static std::uint8_t GetLevelSuffix();
  // Freed bears of the running level in the current slot; 0 outside the levels.
  static int GetSavedBearCountInCurrentLevel();

  // ---- heads-up display ----
  void TogglePlayerUI(bool state);
  bool IsPlayerUIActive() const;
  void HidePlayerUI(bool hide);
  void ToggleHideInputs(bool active);
  void ShowHealthAndPause(bool show);

  // ---- pause, screens ----
  void Pause();
  void EndReviveScreen();
  void OnPlayerDeath();
  void OnPlayerRevived();
  void ConfirmRewardedAd(const std::string& reward);
  void CancelRewardedAd();
  void LaunchRewardedAd();
  void ShowBossName(const std::string& key, float delay);
  void ShowWaterFilter(bool show);
  // One-shot sounds: pitch drawn from a range in percent; removed once played out.
  void CreateSound(const eng::AudioClipPtr& clip, const eng::Vec3& position, float minPitch = 100,
                   float maxPitch = 100, float volume = 1, float range = 40);
  // At the camera, non-positional and outside the mixer groups; scaled by the music volume
  // instead of the effects volume when `music`.
  void Create2DSound(const eng::AudioClipPtr& clip, float minPitch = 100, float maxPitch = 100, float volume = 1,
                     bool music = false);
  // After `delay` game seconds, always at the effects volume.
  void Create2DSoundDelayed(const eng::AudioClipPtr& clip, float delay, float minPitch = 100, float maxPitch = 100,
                            float volume = 1, bool music = false);
  eng::Routine DamageSFX();
  // Moves to the normal mix over `seconds` (0: at once).
  void MoveToNormalMix(float seconds);

  // ---- scene changes ----
  void GoToHub();
  void GoToTitleScreen();
  void RestartLevel();
  void RespawnAtCheckpoint();
  void ExitGame();
  void ResumeLevel();
  void SetCurrentCage(BearCage* cage);

  // ---- queries ----
  bool IsInLevel() const { return !isHub && !isArcade; }
  bool IsInArcade() const { return isArcade; }
  bool IsInHub() const { return isHub; }
  bool IsInHive() const { return isHive; }
  float GetLevelStartRealTime() const { return levelStartRealTime; }
  SettingsManager* GetSettingsManager() const { return settingsManager.get(); }

  // ---- level objects ----
  void SolidifyTeleporters(bool solid);
  void ResetEnemiesPos();
  void DebugLine(const std::string& text);

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The process-wide start-up, each step once (also run by the title screen).
  static void InitGame();

  // The frame-rate meter, started by name.
  eng::Routine CalculateFPS();

 private:
  eng::Routine BossNameRoutine(float delay);
  eng::Object* Find(std::string_view path) const;
  void SetActive(std::string_view path, bool active) const;
  void MoveToMix(const eng::AudioMixerSnapshot& snapshot, float seconds);
  eng::AudioSource* PlayOneShot(eng::Object* sound, const eng::AudioClipPtr& clip, float minPitch, float maxPitch,
                                float volume);
  eng::Routine RemoveWhenPlayed(eng::Handle<eng::Object> sound, double seconds);
  void SetRestartInteractable(bool interactable);
  void SetHubAndArcadeActive(bool active) const;
  // The advert confirmation's modality over the screens open beside it.
  void LockScreensUnder(eng::Object* dialog);
  void UnlockScreens();
  void ReloadScene() const;

  // The frame the revive screen opened: the press that opened it must not close it.
  std::int64_t reviveScreenFrame_ = -1;
  eng::RoutineHandle bossRoutine_;
  eng::MaterialRef skybox_;  // the scene's sky material, when it has one
  std::vector<eng::Handle<eng::CanvasGroup>> lockedScreens_;  // made inert by the open confirmation
};
