#pragma once
// Stored settings: integers, floats and strings by key, kept as prefs.json in the data
// folder (one flat JSON object). Every change is written at once, atomically, so a setting
// survives the process being killed right after it was set.
//
// Types: GetInt of a float or string value returns the default; GetFloat of an int value
// converts it; GetString of a number returns the default. A damaged file (not JSON, not an
// object, a value that is not an int, float or string, an int outside 32 bits) is logged,
// moved aside to "prefs.json.damaged-<time>" and read as empty.
#include <string>

namespace eng {

class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static void SetInt(const std::string& key, int value);
  // A NaN or infinite value has no JSON form: it is refused with a warning.
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store now (changes are already written as they happen; this retries a write
  // that failed). False when the write fails.
  static bool Save();
  // Reads the file again. The store also re-reads by itself when the data folder changes.
  static void Reload();
  // Where the store lives: prefs.json in the data folder.
  static std::string FilePath();
  // Why a text is not a valid store (as the file is checked when read), or "" when it is.
  static std::string CheckText(const std::string& text);
};

}  // namespace eng
