/*
 * Shows one language as a flag and a name, and applies it when chosen. UpdateButton redraws from
 * the language field, so whoever changes that field must call it again.
 */
#include "game/ui/language_button.h"

#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/settings_manager.h"
#include "game/ui/main_menu_controller.h"

TWK_COMPONENT(LanguageButton) {
  t.field("language", &LanguageButton::language);
  t.method("SelectLanguage", &LanguageButton::SelectLanguage);
  t.method("UpdateButton", &LanguageButton::UpdateButton);
}

void LanguageButton::UpdateButton() {
  const std::string name = LanguageManager::GetNameString(language);
  object().setName(name);
  if (eng::Object* flag = object().Find("Button/Flag"))
    if (auto* image = flag->GetComponent<eng::UIImage>()) image->sprite = "Flags/flag_" + name + ".png";
  if (eng::Object* label = object().Find("Language Name"))
    if (auto* text = label->GetComponent<eng::Text>()) text->SetText(LanguageManager::GetLocalizedName(language));
}

void LanguageButton::SelectLanguage() {
  // The language is set before the menu is told, because OnLanguageChanged reads translated texts
  // at once. Without a SettingsManager it goes straight to LanguageManager.
  if (SettingsManager* settings = SettingsManager::Instance())
    settings->SetLanguage(language);
  else
    LanguageManager::SetLanguage(language);
  if (MainMenuController* menu = MainMenuController::Instance()) menu->OnLanguageChanged(language);
}
