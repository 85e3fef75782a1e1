#pragma once
// Compares item names in the text order of a language (accents, case and letters as that
// language sorts them), the same on every machine: ICU's collator, not the bytes of the UTF-8.
#include "game/core/language_manager.h"

#include <memory>
#include <string>

class NameCollator {
 public:
  explicit NameCollator(LanguageManager::Language language);
  ~NameCollator();
  NameCollator(const NameCollator&) = delete;
  NameCollator& operator=(const NameCollator&) = delete;

  // a sorts before b. Without a collator (ICU failed to open one) letter case aside, bytes.
  bool Less(const std::string& a, const std::string& b) const;
  // The ICU locale of a language ("fr" for French).
  static const char* LocaleOf(LanguageManager::Language language);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
