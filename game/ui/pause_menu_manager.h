#pragma once
// The pause menu of every gameplay scene, on the game manager's canvas: the place's name and
// progress, the main buttons (resume, restart, hub, options, about), the side buttons, the
// version and device lines and the restart, hub and title-screen dialogs. The game manager's
// Pause shows it (fading in) and hides it (fading out); while paused the cancel press comes here.
// Fades run on unscaled time, since the game's time stands still while paused.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

#include <string>

class PauseMenuManager : public eng::Component {
 public:
  // What the progress display shows for the running scene.
  struct Progress {
    int bears = 0, bearTotal = 0;
    int gold = 0, goldTotal = 0;
    int coins = 0, coinTotal = 0;
    float value = -1;  // 0 to 1; negative: no bar
  };

  eng::Handle<eng::Object> mainScreen;  // "Main"
  eng::Handle<eng::Object> optionsScreen;  // with its "Ok"
  eng::Handle<eng::Object> aboutWindow;    // with its "Exit"
  eng::Handle<eng::Object> restartDialog, hubDialog, titleScreenDialog;  // each with "Window/Cancel"
  eng::Handle<eng::Text> levelName, bearCounter, goldBearCounter, coinCounter;
  eng::Handle<eng::Slider> progressionSlider;
  eng::Handle<eng::Text> progressionText;
  eng::Handle<eng::CanvasGroup> _canvasGroup;
  bool _hubButtonGoesToTitleScreen = false;
  bool _dialogWindowOpened = false;
  bool _optionsMenuOpened = false;
  bool _isFading = false;
  float fadeSpeed = 4;  // alpha per unscaled second

  // Store page, trailer, web site and the players' chat group.
  static inline const std::string kStoreUrl = "https://tumblewick.example.org/store";
  static inline const std::string kTrailerUrl = "https://tumblewick.example.org/trailer";
  static inline const std::string kWebsiteUrl = "https://tumblewick.example.org";
  static inline const std::string kChatUrl = "https://tumblewick.example.org/chat";

  void EnablePauseMenu(bool enable);
  // Closes an open dialog; otherwise resumes, unless the options page is open (it handles the
  // press itself).
  void HandleCancelButton();
  void ReplaceTitleScreenButton();
  void ShowOptions(bool show);
  void ShowMainScreen(bool show);
  void ShowAboutMenu(bool show);
  void ShowRestartDialog(bool show);
  void ShowHubDialog(bool show);
  void ShowTitleScreenDialog(bool show);
  void ShowDialog(eng::Object* window, bool show);
  void CloseAllDialog();
  void RateApp();
  void ShowTrailer();
  void ShowWebsite();
  void OpenChatInvite();
  void AchievementsUI();

  // The running scene's progress in the current slot.
  static Progress ComputeProgress();
  void UpdateProgress();

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  eng::Routine FadeIn();
  eng::Routine FadeOut();

 private:
  void Select(eng::Object* target, bool remember = true);
  eng::RoutineHandle fade_;
};
