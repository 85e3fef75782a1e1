/*
 * Loads tab-separated translations into one key-to-text map and answers lookups from it. GetText
 * triggers Init on first use, which reads the stored language and hands it to SetLanguage. That
 * fills the map through ReadResource and ReadText, first with the chosen language and then with
 * English for the gaps.
 */
#include "game/core/language_manager.h"

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/platform/system.h"
#include "engine/platform/utf8.h"

#include <array>

namespace {

// The file name doubles as the value stored in the preferences; the native name is the language's
// name for itself.
struct LanguageNames {
  const char* file;
  const char* native;
};

// Indexed by the Language value, so the rows must stay in the order of that enum.
constexpr std::array<LanguageNames, LanguageManager::LanguageCount> kNames = {{
    {"english", "English"},
    {"french", "Français"},
    {"spanish", "Español"},
    {"russian", "русский"},
    {"portuguese", "Português"},
    {"dutch", "Nederlands"},
    {"italian", "Italiano"},
    {"polish", "Polski"},
    {"german", "Deutsch"},
    {"greek", "Ελληνικά"},
    {"indonesian", "Indonesia"},
    {"turkish", "Türkçe"},
}};

}  // namespace

void LanguageManager::Init() {
  if (_isInit) return;
  // An unknown stored name becomes English, and SetLanguage then stores "english" in its place.
  SetLanguage(FindLanguage(eng::Prefs::GetString("lang", "english")));
  _isInit = true;
}

std::string LanguageManager::GetText(const std::string& key) {
  if (!_isInit) Init();
  auto it = lang.find(key);
  // A missing translation shows its key, so callers always get some text.
  return it != lang.end() ? it->second : key;
}

void LanguageManager::SetLanguage(Language language) {
  // ReadText keeps the first text it sees for a key, so old entries would block the new language.
  lang.clear();
  const std::string name = GetNameString(language);
  ReadResource(name);
  // Read second for the same reason: English only fills the keys the chosen language lacks.
  if (language != Language::English) ReadResource(GetNameString(Language::English));
  eng::Prefs::SetString("lang", name);
  _currentLanguage = language;
}

void LanguageManager::ReadResource(const std::string& name) {
  const std::string path = "Languages/" + name;
  auto text = eng::Assets::ReadText(path);
  if (!text) {
    eng::log::Warn("translations: no resource \"{}\"", path);
    return;
  }
  ReadText(*text, path);
}

void LanguageManager::ReadText(std::string text, const std::string& path) {
  // Every later reader of a text (layout, the dump) expects UTF-8.
  if (const std::size_t bad = eng::FirstInvalidUtf8(text); bad != std::string::npos) {
    eng::log::Error("translations: {} is not valid UTF-8 (first at byte {}); those bytes show as \uFFFD", path, bad);
    text = eng::ReplaceInvalidUtf8(text);
  }
  // Views the string without copying it, so the repair above has to be finished before this.
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // A last line without a newline gives npos here, and substr then takes all that remains.
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Carriage returns go first, so a CRLF line with no text is skipped and leaves the
    // English fallback in place.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t p = line.find('\t');
    // Skips lines without a tab, keys shorter than three bytes and empty texts: "ab", tab, "x" is
    // dropped, while "abc", tab, "x" is kept.
    if (p == std::string_view::npos || p <= 2 || p + 1 >= line.size()) continue;
    std::string key(line.substr(0, p));
    if (lang.count(key)) continue;
    std::string value;
    const std::string_view raw = line.substr(p + 1);
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // A double slash stands for a line break and a single one stays: "a//b" becomes two lines,
      // "a/b" is unchanged.
      if (raw[i] == '/' && i + 1 < raw.size() && raw[i + 1] == '/') {
        value += '\n';
        ++i;
      } else {
        value += raw[i];
      }
    }
    lang.emplace(std::move(key), std::move(value));
  }
}

LanguageManager::Language LanguageManager::FindLanguage(std::string_view name) {
  // The match is exact and case-sensitive, so "French" does not find "french" and falls through to
  // English.
  for (int i = 0; i < LanguageCount; ++i)
    if (name == kNames[static_cast<std::size_t>(i)].file) return static_cast<Language>(i);
  return Language::English;
}

std::string LanguageManager::GetNameString(Language language) {
  const int i = static_cast<int>(language);
  // Index 0 and anything out of range share the English answer, so the result can always be used
  // as a resource name.
  if (i < 1 || i >= LanguageCount) return "english";
  return kNames[static_cast<std::size_t>(i)].file;
}

std::string LanguageManager::GetLocalizedName(Language language) {
  const int i = static_cast<int>(language);
  if (i < 0 || i >= LanguageCount) return "english";
  return kNames[static_cast<std::size_t>(i)].native;
}

LanguageManager::Language LanguageManager::GetFromDeviceLanguage(std::string_view deviceLanguage) {
  return FindLanguage(eng::System::LanguageName(deviceLanguage));
}

void LanguageManager::Reset() {
  lang.clear();
  // The next GetText loads again from the stored preference, which is left untouched here.
  _isInit = false;
  _currentLanguage = Language::English;
}
