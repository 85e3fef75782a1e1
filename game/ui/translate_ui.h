#pragma once
// Translated labels: the text of a translation key on the object's label, refreshed whenever the
// label is enabled and after a language change.
#include "engine/core/component.h"

#include <string>

class TranslateUI : public eng::Component {
 public:
  std::string key;

  void OnEnable() override { UpdateText(); }
  virtual void UpdateText();

 protected:
  void Write(const std::string& text);
};

// Puts a fixed text into the translation's {0}.
class TranslateUIExtra : public TranslateUI {
 public:
  std::string constText;

  void UpdateText() override;
};
