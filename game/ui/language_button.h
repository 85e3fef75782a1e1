#pragma once
// One button of the title's language list: shows its language's flag and native name, and
// switches the game to that language when pressed.
#include "engine/core/component.h"
#include "game/core/language_manager.h"

class LanguageButton : public eng::Component {
 public:
  LanguageManager::Language language = LanguageManager::Language::English;

  // Names the object after the language's file name, loads "Flags/flag_<name>" into "Button/Flag"
  // and writes the native name into "Language Name".
  void UpdateButton();
  void SelectLanguage();

  void Start() override { UpdateButton(); }
};
