/*
 * Loads, checks, migrates and writes the one record held in `save`. InitSave is the way in: it
 * migrates old preferences if there are some, takes the record from a cloud text or the file,
 * falls back to a new one, then pads the slots. Changes go into the slot that GetCurrentSave
 * returns, and SaveFileToDisk passes through Commit to WriteRecord, which scrambles the JSON text
 * and replaces the file. Reading runs the other way, from ReadFromDisk through ParseFileText to
 * Unscramble. The failure paths share `keepFileUntouched_`: once it is set, WriteRecord refuses
 * until Reset.
 */
#include "game/core/save_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/base64.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/platform/system.h"
#include "game/cinematics/hub_unlock_cinematic.h"
#include "game/core/games_service_manager.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/progression/hub_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The value itself is not used; initialising it runs the registrations before any code asks for
// these statics by name.
[[maybe_unused]] const bool kStatics = [] {
  eng::RegisterStatic("SaveManager", "currentGame", &SaveManager::currentGame);
  eng::RegisterStatic("SaveManager", "isInit", &SaveManager::isInit);
  eng::RegisterStatic("SaveManager", "speedrunSave", &SaveManager::speedrunSave);
  eng::RegisterStatic("SaveManager", "lastSaveTime", &SaveManager::lastSaveTime);
  // The record is exposed as a JSON value built anew on each read, null while no record is held,
  // so a change to that value does not reach `save`.
  eng::StaticRegistry::Get().Add("SaveManager", "save", [] {
    return SaveManager::save ? eng::json::parse(SaveManager::save->ToText()) : eng::json(nullptr);
  });
  eng::StaticRegistry::Get().AddReset("SaveManager", "record", [] { SaveManager::Reset(); });
  return true;
}();

// Tells a plain file from a scrambled one. The two cannot be confused: a quote (34) would unshift
// to 31, which is no Base64 character.
constexpr std::string_view kPlainStart = "{\"gameVersion";

// One UTF-16 code unit shifted, wrapping as the format defines.
int ShiftUnit(int u, int by) {
  // The wrap is by 65535, not 65536: 65534 + 3 = 65537 becomes 2, and 1 - 3 = -2 becomes 65533.
  int r = u + by;
  if (r > 65535) r -= 65535;
  if (r < 0) r += 65535;
  return r;
}

// UTF-8 to UTF-16 code units; nothing for malformed UTF-8.
std::optional<std::u16string> Utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t n;
    // The lead byte gives the sequence length and its payload bits; each following byte adds six
    // more. C3 A9 starts with 3, then 3 * 64 + 41 = 233.
    if (b < 0x80) { cp = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; n = 4; }
    else return std::nullopt;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Four bytes can hold values up to 0x1FFFFF, more than two UTF-16 units can express.
    if (cp > 0x10FFFF) return std::nullopt;
    // Above 0xFFFF one character becomes two units: 0x1F600 leaves 0xF600, which splits into
    // 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

// Game seconds since start, rounded up. Frame times summed in floating point drift above a
// whole second (25.000000000004), which must not count as a further second.
int GameClockSeconds() {
  if (!eng::Runtime::Exists()) return 0;
  const double t = eng::Time::time();
  // 25.000000000004 gives 25 and 25.2 gives 26. The upper limit is applied while the value is
  // still a double, as converting one too large for an int is undefined.
  return static_cast<int>(std::min<double>(std::ceil(t - 1e-6), std::numeric_limits<int>::max()));
}

}  // namespace

std::string SaveManager::FilePath() { return eng::DataFolder::PathOf(fileName); }

// The highest Base64 character, 'z' (122), becomes 125, and 'A' (65) becomes 68. A larger
// ScrambleShift could leave ASCII, and files already written would no longer read back.
std::string SaveManager::Scramble(std::string_view jsonText) {
  std::string text = eng::Base64Encode(jsonText);
  // Base64 is ASCII and the shift is small, so every shifted unit is still one ASCII byte.
  for (char& c : text) c = static_cast<char>(ShiftUnit(static_cast<unsigned char>(c), ScrambleShift));
  return text;
}

std::optional<std::string> SaveManager::Unscramble(std::string_view fileText) {
  const auto units = Utf16(fileText);
  if (!units) return std::nullopt;
  std::string b64;
  b64.reserve(units->size());
  for (char16_t u : *units) {
    const int v = ShiftUnit(u, -ScrambleShift);
    // Units below the shift land here too: 2 - 3 = -1 wraps to 65534. Past this check the cast to
    // char loses nothing.
    if (v > 127) return std::nullopt;  // no Base64 character
    b64 += static_cast<char>(v);
  }
  return eng::Base64Decode(b64);
}

// The reference points into `save`, so it dangles once InitSave or Reset replaces or drops the
// record; fetch it again after those calls.
SaveGame& SaveManager::GetCurrentSave() {
  if (!save) {
    // InitSave returns at once for empty text while `isInit` is set, so the flag is cleared to
    // force a real initialisation. That also sets `currentGame` to 0, so slot A comes back
    // whatever was selected before.
    isInit = false;
    InitSave("");
  }
  if (!save) save = std::make_unique<SaveFile>();
  if (currentGame == 0) return save->saveA;
  if (currentGame == 1) return save->saveB;
  return save->saveC;
}

// Empty text does nothing once initialised, while a cloud text is handled on every call. Both end
// with slot A selected, so a caller that wants another slot selects it afterwards.
void SaveManager::InitSave(const std::string& text) {
  if (isInit && text.empty()) return;
  CosmeticsManager::Init();
  // The "tutorial" key marks preferences not yet migrated; UpdateSaveSystem deletes it after a
  // successful write, so this normally runs once.
  if (eng::Prefs::HasKey("tutorial")) UpdateSaveSystem();

  bool readFile = text.empty();
  if (!text.empty()) {
    std::string why;
    if (auto record = ParseCloudText(text, &why)) {
      save = std::make_unique<SaveFile>(std::move(*record));
      SaveFileToDisk();
    } else {
      eng::log::Error("save: cloud save refused ({}); the current record is kept", why);
      // With no record yet, the file is still the player's progress.
      readFile = !save;
    }
  }
  if (readFile) {
    eng::RemoveStaleTemporaries(FilePath());
    const eng::PathKind kind = eng::KindOf(FilePath());
    if (kind == eng::PathKind::File) ReadFromDisk();
    else if (kind != eng::PathKind::Missing)
      eng::log::Error("save: {} is {}; starting from a new record", FilePath(), eng::DescribeKind(kind));
  }
  // Reached without a record when the file is missing, is not a regular file, or was damaged.
  if (!save) save = std::make_unique<SaveFile>();

  // Padding comes after every source of a record, so lists from a shorter, older save can be
  // indexed by the current lengths.
  UpdateSaveVersion();
  currentGame = 0;
  isInit = true;
}

// `error` may be null for the unscrambling failure. Trailing white space has to go before
// Unscramble, since a newline (10) would unshift to 7, which is no Base64 character.
std::optional<SaveFile> SaveManager::ParseFileText(std::string_view text, std::string* error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // An editor's or a copy tool's final newline is no damage.
  while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  std::optional<std::string> plain;
  if (text.starts_with(kPlainStart)) plain = std::string(text);
  else plain = Unscramble(text);
  if (!plain) {
    if (error) *error = "cannot be unscrambled";
    return std::nullopt;
  }
  return SaveFile::FromText(*plain, error);
}

// Looks at playTime first, then slots A, B and C, in each the single counts before the lists.
// ClampNegatives must cover the same fields: a field added here alone would be reported as read as
// 0 but stay negative.
std::string SaveManager::FirstNegative(const SaveFile& record) {
  if (record.playTime < 0) return "playTime";
  const std::pair<const char*, const SaveGame*> slots[] = {
      {"saveA", &record.saveA}, {"saveB", &record.saveB}, {"saveC", &record.saveC}};
  for (auto [name, s] : slots) {
    // Held as long long so that the 32-bit counts and the 64-bit timestamp fit one table.
    const std::pair<const char*, long long> counts[] = {
        {"coins", s->coins}, {"missionLife", s->missionLife}, {"missionTokens", s->missionTokens}, {"timestamp", s->timestamp}};
    for (auto [field, v] : counts)
      if (v < 0) return std::string(name) + ": " + field;
    if (std::any_of(s->bestTimes.begin(), s->bestTimes.end(), [](int t) { return t < 0; })) return std::string(name) + ": bestTimes";
    if (std::any_of(s->bestCoins.begin(), s->bestCoins.end(), [](int c) { return c < 0; })) return std::string(name) + ": bestCoins";
  }
  return {};
}

void SaveManager::ClampNegatives(SaveFile& record) {
  record.playTime = std::max(0, record.playTime);
  for (SaveGame* s : {&record.saveA, &record.saveB, &record.saveC}) {
    s->coins = std::max(0, s->coins);
    s->missionLife = std::max(0, s->missionLife);
    s->missionTokens = std::max(0, s->missionTokens);
    s->timestamp = std::max<std::int64_t>(0, s->timestamp);
    for (auto& t : s->bestTimes) t = std::max(0, t);
    for (auto& c : s->bestCoins) c = std::max(0, c);
  }
}

// Sets `save` only on success. After a failure it is left as it was, and InitSave supplies a new
// record if there is none.
void SaveManager::ReadFromDisk() {
  const std::string path = FilePath();
  // Stays the reason when the bytes cannot be read at all; ParseFileText replaces it when the
  // contents are at fault.
  std::string why = "cannot be read";
  std::optional<SaveFile> record;
  if (auto bytes = eng::ReadFile(path)) record = ParseFileText(*bytes, &why);
  if (!record) {
    SetDamaged(path, why);
    return;
  }
  // Negative counts and times come only from a damaged or edited file; the cloud check refuses
  // them. Read as 0, so the rest of the progress stays, and keep the file as it was.
  if (const std::string negative = FirstNegative(*record); !negative.empty()) {
    // Only the record in memory is corrected here; the file keeps its old contents until the next
    // commit, hence the copy.
    ClampNegatives(*record);
    const auto kept = eng::CopyAside(path, "damaged");
    eng::log::Error("save: {} holds a negative count or time ({}); read as 0{}", path, negative,
                    kept ? "; the file as it was is kept as " + *kept : std::string());
  }
  save = std::make_unique<SaveFile>(std::move(*record));
}

void SaveManager::SetDamaged(const std::string& path, const std::string& why) {
  // The damaged bytes may be the only copy of the player's progress: keep them, never write
  // over them, and go on with a new record.
  if (auto aside = eng::MoveAside(path, "damaged")) {
    eng::log::Error("save: {} {}; kept as {}; starting from a new record", path, why, *aside);
  } else {
    // With the damaged file still at the path, a later commit would overwrite it; this flag makes
    // WriteRecord return false instead.
    keepFileUntouched_ = true;
    eng::log::Error("save: {} {} and cannot be moved aside; it is left untouched and this session's "
                    "progress is not written",
                    path, why);
  }
}

void SaveManager::SaveFileToDisk() { Commit(); }

// Returns true only when the file was written, which UpdateSaveSystem needs to know before it
// drops the old preferences. The cloud copy is requested either way.
bool SaveManager::Commit() {
  bool written = false;
  // A speedrun leaves lastSaveTime alone too, so the next ordinary commit counts the whole span
  // since the last one.
  if (save && !speedrunSave) {
    // With lastSaveTime 40 and the clock at 55.2, c is 56 and playTime grows by 16. If the clock
    // restarted and c is 5, nothing is added and counting goes on from 5.
    const int c = GameClockSeconds();
    // A clock that went back (a new runtime) adds nothing.
    save->playTime += std::max(0, c - lastSaveTime);
    lastSaveTime = c;
    written = WriteRecord();
  }
  if (GamesServiceManager* games = GamesServiceManager::instance.get()) games->AutoSaveToCloud();
  return written;
}

// Needs a record in `save`; Commit checks that first.
bool SaveManager::WriteRecord() {
  if (keepFileUntouched_) return false;
  return eng::WriteFileAtomic(FilePath(), Scramble(save->ToText()));
}

void SaveManager::DeleteSave() {
  // Assigned in place, so the other two slots and the playTime of the record stay.
  GetCurrentSave() = SaveGame();
  SaveFileToDisk();
}

// Changes memory only; the worn items reach the file with the next commit.
void SaveManager::CopySkin() {
  if (currentGame == 0) return;
  SaveGame& current = GetCurrentSave();
  // GetCurrentSave has run by now, so `save` is not null here.
  const auto& worn = save->saveA.equipedCosmetics;
  if (current.equipedCosmetics.size() < 4) current.equipedCosmetics.resize(4, 0);
  for (std::size_t i = 0; i < 4; ++i) current.equipedCosmetics[i] = i < worn.size() ? worn[i] : 0;
}

std::vector<std::uint8_t> SaveManager::GetBytes() {
  if (!save) return {};
  // Non-ASCII characters are written as \u escapes, so the bytes are ASCII and lose nothing.
  const std::string text = save->ToJson().dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  return {text.begin(), text.end()};
}

// Stricter than ParseFileText, because an accepted text replaces the whole record: negatives are
// refused here, not read as 0. The text must be plain JSON, as GetBytes writes it.
std::optional<SaveFile> SaveManager::ParseCloudText(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SaveFile> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Exceptions are turned off, so broken JSON gives a discarded value, which the next line
  // refuses.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  // Without this test a valid but unrelated object such as {} could pass for a record.
  for (const char* slot : {"saveA", "saveB", "saveC"}) {
    auto it = j.find(slot);
    if (it == j.end() || !it->is_object()) return fail(std::string("no slot ") + slot);
  }
  std::string why;
  auto record = SaveFile::FromText(text, &why);
  if (!record) return fail(why);

  // These are upper limits only. Shorter lists pass, and InitSave pads them through
  // UpdateSaveVersion.
  const std::size_t bears = HubManager::BearCount;
  const std::size_t levels = HubManager::BearCount / HubManager::BearsPerLevel;
  // One more than the catalogue size, because ids start at 1 and index 0 is unused.
  const std::size_t flags = static_cast<std::size_t>(CosmeticsManager::ItemCount) + 1;
  const std::size_t cinematics = static_cast<std::size_t>(HubUnlockCinematic::GetUnlockCount());
  const std::pair<const char*, const SaveGame*> slots[] = {
      {"saveA", &record->saveA}, {"saveB", &record->saveB}, {"saveC", &record->saveC}};
  for (auto [name, s] : slots) {
    const std::string at = std::string(name) + ": ";
    if (s->savedBears.size() > bears || s->bestTimes.size() > bears || s->unlockCosmetics.size() > flags ||
        s->equipedCosmetics.size() > 4 || s->bestCoins.size() > levels || s->coinDoors.size() > levels ||
        s->levelCoins.size() > levels || s->unlockCinematic.size() > cinematics ||
        s->stickers.size() > static_cast<std::size_t>(SaveGame::StickerCount))
      return fail(at + "a list is longer than this version writes");
    for (int id : s->equipedCosmetics)
      if (id < 0 || id > CosmeticsManager::ItemCount) return fail(at + "a worn item is not a catalogue id");
  }
  if (const std::string negative = FirstNegative(*record); !negative.empty())
    return fail("a negative count or time (" + negative + ")");
  return record;
}

void SaveManager::UpdateSaveVersion() {
  if (!save) return;
  // Upgrade never shortens a list, so running it at each initialisation costs no progress.
  for (SaveGame* s : {&save->saveA, &save->saveB, &save->saveC}) s->Upgrade();
  save->gameVersion = eng::System::AppVersion();
}

// Builds a whole new record in which slots B and C are new, and commits it. The loops index lists
// that the SaveGame constructor has already sized.
void SaveManager::UpdateSaveSystem() {
  using eng::Prefs;
  auto record = std::make_unique<SaveFile>();
  SaveGame& a = record->saveA;
  a.emptySave = false;
  // The order is that of the worn slots: hat, body, skin, companion.
  a.equipedCosmetics = {Prefs::GetInt("cosmeticHead"), Prefs::GetInt("cosmeticBody"), Prefs::GetInt("cosmeticSkin"),
                        Prefs::GetInt("cosmeticVureze")};
  a.coins = std::max(0, Prefs::GetInt("money"));
  // A stored 2 clears the flag; any other value leaves it set.
  a.tutorial = Prefs::GetInt("tutorial") != 2;
  for (int i = 0; i < HubManager::BearCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    a.savedBears[idx] = Prefs::GetInt("bear" + std::to_string(i)) == 1;
    // The older version kept whole seconds.
    const long long hundredths = static_cast<long long>(Prefs::GetInt("bestTime" + std::to_string(i))) * 100;
    a.bestTimes[idx] = static_cast<std::int32_t>(std::clamp<long long>(hundredths, 0, std::numeric_limits<std::int32_t>::max()));
  }
  for (std::size_t i = 0; i < a.unlockCosmetics.size(); ++i)
    a.unlockCosmetics[i] = Prefs::GetInt("unlockCosmetic" + std::to_string(i)) == 1;
  // The old keys count from 1 and the lists from 0, so "CoinDoor1" goes to index 0. Later levels
  // keep their new-slot values.
  for (int n = 1; n <= 3; ++n) {
    const auto idx = static_cast<std::size_t>(n - 1);
    a.coinDoors[idx] = Prefs::GetInt("CoinDoor" + std::to_string(n)) == 1;
    a.bestCoins[idx] = Prefs::GetInt("bestCoins" + std::to_string(n));
  }

  // The migrated record takes the file's place; a file already there is kept beside it. It is
  // kept by a second name first and replaced atomically after, so a kill at any moment leaves
  // the old record or the new one at the path, never none.
  const std::string path = FilePath();
  std::optional<std::string> kept;
  if (eng::FileExists(path)) {
    kept = eng::CopyAside(path, "replaced");
    // Without a copy the old file must not be replaced: the flag makes the commit below fail, so
    // the key stays as well.
    if (!kept) keepFileUntouched_ = true;
  }
  // Commit writes whatever `save` holds, so the new record has to be in place before the call.
  save = std::move(record);
  // The key goes once the progress is on disk, so a failed write migrates again next time.
  if (Commit()) {
    // Removing this one key is enough to stop another migration, since InitSave tests no other;
    // the remaining preferences stay in the store.
    Prefs::DeleteKey("tutorial");
    if (kept) eng::log::Warn("save: older progress moved into slot A; the previous {} is kept as {}", path, *kept);
  } else {
    if (kept) eng::DeleteFile(*kept);  // the old file is still in place
    eng::log::Error("save: older progress moved into slot A but not written; it is migrated again next start");
  }
}

// Touches memory only, not the file. lastSaveTime returns to 0 along with the record, and clearing
// `keepFileUntouched_` lets writes through again.
void SaveManager::Reset() {
  save.reset();
  currentGame = 0;
  isInit = false;
  lastSaveTime = 0;
  speedrunSave = false;
  keepFileUntouched_ = false;
}
