#pragma once
// The pause menu. So far only the three calls the game manager makes: the main page is shown
// while paused, cancel resumes, and the hub's title-screen swap is recorded for the dialogs.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

class PauseMenuManager : public eng::Component {
 public:
  // The main page, "Main"; its "Main Buttons/Restart" is the restart button.
  eng::Handle<eng::Object> mainScreen;

  bool isOpen = false;
  // The hub button returns to the title screen instead.
  bool titleScreenButton = false;

  void EnablePauseMenu(bool enable);
  // Resumes the game.
  void HandleCancelButton();
  void ReplaceTitleScreenButton() { titleScreenButton = true; }
};
