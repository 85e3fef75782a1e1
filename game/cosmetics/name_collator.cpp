/*
 * Orders two names through an ICU collator opened once in the constructor, with a bytewise
 * comparison as fallback when it could not be opened or a comparison fails.
 */
#include "game/cosmetics/name_collator.h"

#include "engine/core/log.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>

struct NameCollator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

const char* NameCollator::LocaleOf(LanguageManager::Language language) {
  // In the order of LanguageManager::Language.
  static constexpr std::array<const char*, LanguageManager::LanguageCount> kLocales = {
      "en", "fr", "es", "ru", "pt", "nl", "it", "pl", "de", "el", "id", "tr"};
  const auto i = static_cast<std::size_t>(language);
  return i < kLocales.size() ? kLocales[i] : "en";
}

NameCollator::NameCollator(LanguageManager::Language language) : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale(LocaleOf(language)), status));
  if (U_FAILURE(status)) {
    eng::log::Warn("cosmetics: no collator for \"{}\" ({}); names sort by bytes", LocaleOf(language),
                   u_errorName(status));
    // Less tests this pointer, so null selects the fallback.
    impl_->collator.reset();
  }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
NameCollator::~NameCollator() = default;

bool NameCollator::Less(const std::string& a, const std::string& b) const {
  if (impl_->collator) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = impl_->collator->compareUTF8(a, b, status);
    // Equal names give false both ways, as a sort's ordering requires.
    if (U_SUCCESS(status)) return r == UCOL_LESS;
  }
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  // Names equal apart from case go by length, then raw bytes: "Cap" comes before "cap", and only
  // identical names tie.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}
