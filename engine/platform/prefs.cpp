/*
 * Holds the settings in one process-wide store that mirrors a JSON file. The public calls that
 * touch the store take its mutex first and then go through Loaded, which reads the file on first
 * use or when its path has changed; Reload calls LoadFrom directly. Changes are made in memory and
 * passed to Write at once. A failed write leaves the new value in memory and sets dirty, so a
 * later change, deletion or Save tries again.
 */
#include "engine/platform/prefs.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace eng {
namespace {
using Json = nlohmann::json;

// The helpers below take no lock themselves: whoever calls Loaded, LoadFrom, Put or Write must
// already hold this mutex.
struct Store {
  std::recursive_mutex mutex;
  bool loaded = false;
  std::string path;         // the file the values were read from and are written to
  Json values = Json::object();
  bool dirty = false;       // a write is owed (the last one failed)
};

// Built on first use, so settings can be read even while other static objects are being
// initialised.
Store& S() {
  static Store s;
  return s;
}

bool IsInt32(const Json& v) {
  if (v.is_number_integer()) {
    // Large unsigned values need their own test: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass the range check.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const auto i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  }
  return false;
}

// Why the text is not a valid store, or empty when it is.
std::string Validate(const std::string& text, Json& out) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return "not JSON";
  if (!j.is_object()) return "not a JSON object";
  for (auto& [key, v] : j.items()) {
    if (v.is_string() || IsInt32(v)) continue;
    if (v.is_number_float() && std::isfinite(v.get<double>())) continue;
    return fmt::format("key \"{}\" holds a {}", key, v.is_number() ? "integer out of range" : v.type_name());
  }
  out = std::move(j);
  return {};
}

// The store is reset to empty and marked loaded before the file is touched, so each early return
// leaves it usable and the next call does not try to load again. Changes that existed only in
// memory are lost.
void LoadFrom(Store& s, const std::string& path) {
  s.path = path;
  s.values = Json::object();
  s.dirty = false;
  s.loaded = true;
  RemoveStaleTemporaries(path);
  if (!FileExists(path)) return;
  const auto text = ReadFile(path);
  // An unreadable file stays where it is; only one that was read and failed validation is moved
  // aside.
  if (!text) {
    log::Error("prefs: cannot read {}; using defaults", path);
    return;
  }
  Json parsed;
  const std::string why = Validate(*text, parsed);
  if (why.empty()) {
    s.values = std::move(parsed);
    return;
  }
  // Keep the damaged file for inspection; the next change writes a fresh one.
  if (const auto kept = MoveAside(path, "damaged")) {
    log::Error("prefs: {} is damaged ({}); kept as {}; using defaults", path, why, *kept);
  } else {
    log::Error("prefs: {} is damaged ({}) and cannot be moved aside; using defaults", path, why);
  }
}

// The store, loaded, and re-read when the data folder moved.
Store& Loaded() {
  Store& s = S();
  const std::string path = Prefs::FilePath();
  if (!s.loaded || s.path != path) LoadFrom(s, path);
  return s;
}

bool Write(Store& s) {
  // The replace handler substitutes invalid UTF-8 in keys and strings; the default handler would
  // throw from dump.
  s.dirty = !WriteFileAtomic(s.path, s.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  return !s.dirty;
}

void Put(const std::string& key, Json value) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // JSON numbers compare equal across types, so 1 equals 1.0. The type test makes SetInt replace a
  // stored float, which GetInt would otherwise answer with its default. An owed write also rules
  // out this shortcut.
  if (it != s.values.end() && *it == value && it->type() == value.type() && !s.dirty) return;
  s.values[key] = std::move(value);
  Write(s);
}
}  // namespace

std::string Prefs::FilePath() { return DataFolder::PathOf("prefs.json"); }

std::string Prefs::CheckText(const std::string& text) {
  Json unused;
  return Validate(text, unused);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  std::lock_guard lock(S().mutex);
  const Store& s = Loaded();
  const auto it = s.values.find(key);
  // A stored 2.0 gives the default and is not truncated to 2, because only integers pass IsInt32.
  return it != s.values.end() && IsInt32(*it) ? it->get<int>() : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(S().mutex);
  const Store& s = Loaded();
  const auto it = s.values.find(key);
  if (it == s.values.end() || !it->is_number()) return defaultValue;
  return static_cast<float>(it->get<double>());
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(S().mutex);
  const Store& s = Loaded();
  const auto it = s.values.find(key);
  return it != s.values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(S().mutex);
  Put(key, Json(static_cast<std::int64_t>(value)));
}

void Prefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(S().mutex);
  // A refused value leaves whatever the key held before.
  if (!std::isfinite(value)) {
    log::Warn("prefs: \"{}\" = {} is not a finite number; not stored", key, value);
    return;
  }
  // Stored as the double nearest the float's shortest decimal form, so the file reads "0.1"
  // rather than "0.10000000149011612" and still reads back as the same float.
  Put(key, Json(std::stod(fmt::format("{}", value))));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(S().mutex);
  Put(key, Json(value));
}

// True whatever the type, so a key can exist while GetInt or GetString still returns the default.
bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  return Loaded().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  Store& s = Loaded();
  // Deleting an absent key costs no write unless an earlier one is still owed.
  if (s.values.erase(key) > 0 || s.dirty) Write(s);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(S().mutex);
  Store& s = Loaded();
  s.values = Json::object();
  Write(s);
}

bool Prefs::Save() {
  std::lock_guard lock(S().mutex);
  // Writes even when nothing is owed, so the result tells whether the file can be written now.
  return Write(Loaded());
}

void Prefs::Reload() {
  std::lock_guard lock(S().mutex);
  // Calls LoadFrom directly because Loaded would keep the values while the path is unchanged.
  LoadFrom(S(), FilePath());
}

}  // namespace eng
