#pragma once
// The process-wide translation table: text by key, loaded from "Languages/<name>" with English
// behind every other language, chosen by the stored preference "lang".
#include <string>
#include <string_view>
#include <unordered_map>

class LanguageManager {
 public:
  enum class Language {
    English = 0,
    French,
    Spanish,
    Russian,
    Portuguese,
    Dutch,
    Italian,
    Polish,
    German,
    Greek,
    Indonesian,
    Turkish,
  };
  static constexpr int LanguageCount = 12;

  static inline std::unordered_map<std::string, std::string> lang;

  // Loads the stored language (default "english") once per process.
  static void Init();
  // The key's text; the key itself when there is none.
  static std::string GetText(const std::string& key);
  // Loads the language, stores its file name as "lang" and makes it current.
  static void SetLanguage(Language language);
  static Language GetCurrentLanguage() { return _currentLanguage; }
  // The language whose file name is exactly `name`; English for anything else.
  static Language FindLanguage(std::string_view name);
  // File name ("french"); "english" outside 1 to 11.
  static std::string GetNameString(Language language);
  // Native name ("Français"); "english" outside 0 to 11.
  static std::string GetLocalizedName(Language language);
  // The device's language code ("fr", "uk") to the game's language; English when the game has
  // no translation for it.
  static Language GetFromDeviceLanguage(std::string_view deviceLanguage);

  // Adds the keys of one translation text (key, tab, value a line) that are not there yet;
  // `path` names it in log lines.
  static void ReadText(std::string text, const std::string& path);

  static bool IsInit() { return _isInit; }
  // Drops the table so that the next Init loads again (a new process, for tests).
  static void Reset();

 private:
  // Adds the keys of "Languages/<name>" that the table lacks.
  static void ReadResource(const std::string& name);

  static inline bool _isInit = false;
  static inline Language _currentLanguage = Language::English;
};
