/*
 * Converts the whole save to and from JSON text. Reading is all or nothing: a missing key keeps
 * its default, but one bad field in any slot rejects the record. Slots come back as stored, with
 * short lists still short until SaveGame::Upgrade pads them.
 */
#include "game/core/save_file.h"

#include "engine/platform/system.h"

#include <limits>

SaveFile::SaveFile() : gameVersion(eng::System::AppVersion()) {}

nlohmann::ordered_json SaveFile::ToJson() const {
  nlohmann::ordered_json j;
  j["gameVersion"] = gameVersion;
  j["playTime"] = playTime;
  j["saveA"] = saveA.ToJson();
  j["saveB"] = saveB.ToJson();
  j["saveC"] = saveC.ToJson();
  return j;
}

std::string SaveFile::ToText() const {
  // Non-ASCII text is written as it is, and invalid UTF-8 is replaced, where the default handler
  // would throw.
  return ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SaveFile> SaveFile::FromText(std::string_view text, std::string* error) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  SaveFile f;
  // Without this key the record keeps the running version, set by the constructor.
  if (auto it = j.find("gameVersion"); it != j.end()) {
    if (!it->is_string()) {
      if (error) *error = "\"gameVersion\" is not a string";
      return std::nullopt;
    }
    f.gameVersion = it->get<std::string>();
  }
  if (auto it = j.find("playTime"); it != j.end()) {
    // The unsigned case is tested as 64-bit unsigned first, since a huge value read as signed
    // could turn negative and pass. 2147483648 is refused, and so is 3.0.
    if (!it->is_number_integer() ||
        (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) ||
        (!it->is_number_unsigned() && (it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                       it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))) {
      if (error) *error = "\"playTime\" is not a 32-bit integer";
      return std::nullopt;
    }
    f.playTime = static_cast<std::int32_t>(it->get<std::int64_t>());
  }
  const std::pair<const char*, SaveGame*> slots[] = {{"saveA", &f.saveA}, {"saveB", &f.saveB}, {"saveC", &f.saveC}};
  for (auto [key, slot] : slots) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    std::string why;
    auto s = SaveGame::FromJson(*it, &why);
    if (!s) {
      // The slot's key leads the reason, as in: saveB: "coins" is not an integer in range.
      if (error) *error = std::string(key) + ": " + why;
      return std::nullopt;
    }
    *slot = std::move(*s);
  }
  return f;
}
