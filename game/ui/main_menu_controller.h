#pragma once
// The title screen "save_select": runs the process's one-time start-up, shows the logo over the
// backdrop until a first button, leads a first-time player through the language choice, lists
// the three save slots with their bears and stars, and opens the load dialog of a chosen slot
// (load, delete, or start an empty one as a speedrun). Also the title's options screen, the
// credits and the games-service window. The title has no game manager: menu sounds and the
// navigation manager come from here.
#include "engine/audio/clip.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/language_manager.h"
#include "game/core/save_game.h"
#include "game/core/singleton_behavior.h"
#include "game/ui/ui_nav_manager.h"

#include <string>
#include <vector>

class MainMenuController : public SingletonBehavior<MainMenuController> {
 public:
  eng::Handle<eng::Object> canvas;  // children "Onboarding" and the games-service window
  eng::Handle<eng::CanvasGroup> _canvasGroup;
  eng::Handle<eng::Object> saveMenu;  // children 0-2: the slot buttons, 0 named "Save A"
  eng::Handle<eng::Object> startMenu;       // the "press any button" prompt
  eng::Handle<eng::Object> onboardingMenu;  // child 0: the proposed language, child 1: confirm
  eng::Handle<eng::Object> languageMenu;    // child "Buttons": one LanguageButton per language
  eng::Handle<eng::Object> loadDialog;
  eng::Handle<eng::RectTransform> logo;  // carries the clip player that animates it while waiting
  eng::Handle<eng::Object> options;      // the options screen, with its "Ok"
  eng::Handle<eng::Object> cameraStart, cameraEnd;
  bool _canEndIntro = false;
  std::vector<eng::Handle<eng::Object>> loginButtons;
  eng::Handle<eng::Button> cloudButton, saveButton;
  bool _isGamesServiceLoading = false;
  eng::Handle<eng::Object> gamesServiceLoadingScreen;  // children 0 and 1 turn
  eng::Handle<eng::Object> gamesServiceWindow;         // a child of the canvas
  std::string soundPrefab = "One Shot Sound";
  std::string levelLoaderPrefab = "Level Loader";
  std::string adsManagerPrefab = "Ads Manager";
  eng::Handle<UINavManager> _navManager;
  bool _isDoingOnboarding = false;
  bool debugEnabled = false;
  eng::Handle<eng::Text> debugDisplay;

  // Seconds after the first frame before a press leaves the logo.
  static constexpr float kIntroArmDelay = 0.25f;  // s
  // Alpha of a star the slot has not earned.
  static constexpr float kUnearnedStarAlpha = 0.125f;

  // ---- slot dialog ----
  void SelectSave(int id);
  void StartSave();
  void ShowDeleteDialog(bool show);
  void DeleteSave();
  void CloseLoadWindow();
  // ---- onboarding ----
  void FinishSetup();
  void OpenLanguageSelection();
  void OnLanguageChanged(LanguageManager::Language language);
  // ---- menus ----
  void ShowOptions(bool show);
  void PlayCredits();
  void UpdateSaveNames();
  void UpdateBears();
  void UpdateVersionText();
  void ShowStar(int slot, int star, bool earned);
  // The summary the load dialog shows for a slot, one item a line.
  static std::string SlotSummary(int id, const SaveGame& slot);
  // ---- games service ----
  void GamesServiceLogin();
  void GamesServiceShowCloudSaves();
  void GamesServiceSaveToCloud();
  void GamesServiceShowAchievements();
  void ShowGamesServiceWindow(bool show);
  void SignInLoadFeedback();
  void SignInFeedback(bool success);
  void EnableCloudButtons(bool enable);
  void SetGamesServiceLoading(bool loading);
  void ReloadMenu();
  void DebugOnScreen(const std::string& text);

  // Flat one-shot menu sounds at the effects volume; pitch drawn in percent.
  void Create2DSound(const eng::AudioClipPtr& clip, float minPitch, float maxPitch, float volume);

  bool IsDoingOnboarding() const { return _isDoingOnboarding; }
  UINavManager* GetNavManager() const { return _navManager.get(); }
  void EnableCanvasInteraction(bool enable);

  eng::Routine IntroAnimation();
  eng::Routine SoundFadeIn();

  void AwakeAfterSingleton() override;
  void Start() override;
  void Update() override;

 private:
  eng::Object* SlotButton(int id) const;
  eng::Object* InDialog(const char* path) const;
  void Select(eng::Object* target, bool remember = true);
  eng::Routine RemoveSound(eng::Handle<eng::Object> sound, double seconds);
};
