#pragma once
// The whole save: three independent slots and the play time. Field names are the file's keys,
// in stored order.
#include "game/core/save_game.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class SaveFile {
 public:
  std::string gameVersion;
  std::int32_t playTime = 0;  // whole seconds
  SaveGame saveA;
  SaveGame saveB;
  SaveGame saveC;

  // A new record of three new slots, stamped with the running version.
  SaveFile();

  nlohmann::ordered_json ToJson() const;
  // The engine JSON text: no white space, fields in declared order.
  std::string ToText() const;
  // Parses a stored record (see SaveGame::FromJson for missing and unknown keys). Nothing, and
  // the reason, when the text is not such a record.
  static std::optional<SaveFile> FromText(std::string_view text, std::string* error);
};
