#pragma once
// The save service: the one record of three slots held for the whole process and its file
// "data.json" in the data folder (Base64 of the JSON text, every character shifted by
// ScrambleShift; a plain JSON file is read too). See docs/save-format.md.
#include "game/core/save_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveManager {
 public:
  static inline const std::string fileName = "data.json";
  static constexpr int ScrambleShift = 3;

  // The record in memory; none before the first initialisation.
  static inline std::unique_ptr<SaveFile> save;
  // 0 = slot A, 1 = B, anything else = C.
  static inline int currentGame = 0;
  static inline bool isInit = false;
  // The game clock, rounded up to whole seconds, at the last write.
  static inline int lastSaveTime = 0;
  // The current slot is played as a speedrun: it is never written to the file.
  static inline bool speedrunSave = false;

  // The current slot; initialises first when no record is held.
  static SaveGame& GetCurrentSave();
  // Empty text: read the file once per process (migrating an older version's preferences
  // first). Cloud text: check it and, when sound, replace the whole record and write it.
  static void InitSave(const std::string& text = "");
  // The commit point: writes the file (not for a speedrun slot) and asks for the automatic
  // cloud copy.
  static void SaveFileToDisk();
  // Replaces the current slot with a new one and commits.
  static void DeleteSave();
  static void SetCurrentSave(int id) { currentGame = id; }
  // Copies slot A's worn items into the current slot when that is not slot A.
  static void CopySkin();
  // The cloud payload: the plain JSON text of the whole record, ASCII.
  static std::vector<std::uint8_t> GetBytes();
  static int GetPlayTime() { return save ? save->playTime : 0; }

  // The file's text for a JSON text, and back (nothing when it is not such a text).
  static std::string Scramble(std::string_view jsonText);
  static std::optional<std::string> Unscramble(std::string_view fileText);

  // The text of "data.json" parsed: plain or scrambled, with a leading byte-order mark and
  // trailing white space allowed. Nothing, and the reason, when it is not a record.
  static std::optional<SaveFile> ParseFileText(std::string_view text, std::string* error);
  // The first negative count or time of the record ("saveB: coins"), or "" when none.
  static std::string FirstNegative(const SaveFile& record);
  // Sets every negative count and time to 0.
  static void ClampNegatives(SaveFile& record);

  // A cloud text parsed and checked: three slots, the right types, lists no longer than this
  // version writes, worn ids that are catalogue ids or 0, no negative counts.
  static std::optional<SaveFile> ParseCloudText(std::string_view text, std::string* error);

  // Pads every slot to the current list lengths and stamps the running version.
  static void UpdateSaveVersion();
  // Moves an older version's progress from the preference store into slot A.
  static void UpdateSaveSystem();

  static std::string FilePath();

  // Forgets the record and every flag (a new process, for tests and benchmarks).
  static void Reset();

 private:
  static bool Commit();
  static bool WriteRecord();
  static void ReadFromDisk();
  static void SetDamaged(const std::string& path, const std::string& why);

  // The file could not be read nor moved aside: it is left untouched for the whole session.
  static inline bool keepFileUntouched_ = false;
};
