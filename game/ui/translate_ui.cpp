/*
 * Looks up a key's translation and writes it to the label on the same object; the derived class
 * only changes how the text is built.
 */
#include "game/ui/translate_ui.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/core/language_manager.h"

TWK_COMPONENT(TranslateUI) { t.field("key", &TranslateUI::key); }

TWK_COMPONENT(TranslateUIExtra) {
  t.field("key", &TranslateUIExtra::key);
  t.field("constText", &TranslateUIExtra::constText);
}

void TranslateUI::Write(const std::string& text) {
  if (eng::Text* label = GetComponent<eng::Text>()) label->SetText(text);
}

void TranslateUI::UpdateText() { Write(LanguageManager::GetText(key)); }

void TranslateUIExtra::UpdateText() {
  std::string text = LanguageManager::GetText(key);
  static constexpr std::string_view kSlot = "{0}";
  // The search resumes behind the inserted text, so a constText that itself contains {0} cannot
  // loop forever.
  for (std::size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, at + constText.size()))
    text.replace(at, kSlot.size(), constText);
  Write(text);
}
