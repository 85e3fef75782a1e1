/*
 * Holds one slot's progress as flat lists, counts it per level or in total, and moves it to and
 * from JSON. A level's entries sit side by side, so the per-level counts turn a level index into a
 * range and clip it to the list. Loading goes through Reader, which checks types but not list
 * lengths; Upgrade then brings short lists to full size, and code that indexes them directly
 * relies on that.
 */
#include "game/core/save_game.h"


#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kBears = save_layout::kBearCount;
constexpr std::size_t kPerLevel = save_layout::kBearsPerLevel;
constexpr std::size_t kLevels = save_layout::kLevelCount;
constexpr std::size_t kWorn = save_layout::kWornSlotCount;
constexpr std::size_t kCosmeticFlags = save_layout::kCosmeticFlagCount;
constexpr std::size_t kCinematics = save_layout::kUnlockCinematicCount;

// Only grows: stored entries keep their values, and a list longer than n keeps its extra ones.
template <class T>
void PadTo(std::vector<T>& v, std::size_t n, const T& value) {
  if (v.size() < n) v.resize(n, value);
}

// Counts true entries in [begin, min(end, size)).
int CountTrue(const std::vector<bool>& v, std::size_t begin, std::size_t end) {
  // A range partly or wholly past the end is no error: [95, 105) over 100 flags counts 95 to 99,
  // and a begin beyond the size gives 0.
  end = std::min(end, v.size());
  int n = 0;
  for (std::size_t i = begin; i < end; ++i) n += v[i] ? 1 : 0;
  return n;
}

// The range [per * L, per * L + per) of a level index; empty for a negative index.
bool LevelRange(int levelIndex, std::size_t per, std::size_t& begin, std::size_t& end) {
  // With per = 9, level 2 gives [18, 27). On a negative index the outputs are left untouched, so
  // callers must test the result.
  if (levelIndex < 0) return false;
  begin = static_cast<std::size_t>(levelIndex) * per;
  end = begin + per;
  return true;
}

// Strict readers: a present key of the wrong type makes the record unreadable.
class Reader {
 public:
  // Keeps references only, so the JSON object must outlive the reader. The first failure is final:
  // Get then returns null for every key, which makes later reads do nothing and preserves the
  // first message.
  Reader(const nlohmann::json& obj, std::string* error) : obj_(obj), error_(error) {}
  bool ok() const { return ok_; }

  void Bool(const char* key, bool& out) {
    const auto* v = Get(key);
    // A missing key leaves the caller's default in place. A key that is present but null counts as
    // a wrong type and fails.
    if (!v) return;
    if (!v->is_boolean()) return Fail(key, "a boolean");
    out = v->get<bool>();
  }
  template <class I>
  void Int(const char* key, I& out) {
    const auto* v = Get(key);
    if (!v) return;
    I value{};
    if (!AsInt(*v, value)) return Fail(key, "an integer in range");
    out = value;
  }
  void String(const char* key, std::string& out) {
    const auto* v = Get(key);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "a string");
    out = v->get<std::string>();
  }
  void Bools(const char* key, std::vector<bool>& out) {
    const auto* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "an array of booleans");
    // Collected aside and moved over at the end, so one bad entry leaves the target list
    // unchanged.
    std::vector<bool> r;
    r.reserve(v->size());
    for (const auto& e : *v) {
      if (!e.is_boolean()) return Fail(key, "an array of booleans");
      r.push_back(e.get<bool>());
    }
    out = std::move(r);
  }
  void Ints(const char* key, std::vector<std::int32_t>& out) {
    const auto* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "an array of integers");
    std::vector<std::int32_t> r;
    r.reserve(v->size());
    for (const auto& e : *v) {
      std::int32_t x = 0;
      if (!AsInt(e, x)) return Fail(key, "an array of 32-bit integers");
      r.push_back(x);
    }
    out = std::move(r);
  }
  void Strings(const char* key, std::vector<std::string>& out) {
    const auto* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "an array of strings");
    std::vector<std::string> r;
    r.reserve(v->size());
    for (const auto& e : *v) {
      if (!e.is_string()) return Fail(key, "an array of strings");
      r.push_back(e.get<std::string>());
    }
    out = std::move(r);
  }

 private:
  template <class I>
  static bool AsInt(const nlohmann::json& v, I& out) {
    // The library also reports unsigned values as integers, so this case comes first: a value
    // above the signed 64-bit range would otherwise wrap. For a 32-bit target 2147483647 passes
    // and 2147483648 is refused.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const auto s = v.get<std::int64_t>();
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) return false;
      out = static_cast<I>(s);
      return true;
    }
    // Floating-point numbers end here, even whole ones such as 3.0.
    return false;
  }
  const nlohmann::json* Get(const char* key) const {
    if (!ok_) return nullptr;
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Fail(const char* key, const char* expected) {
    ok_ = false;
    if (error_) *error_ = std::string("\"") + key + "\" is not " + expected;
  }

  const nlohmann::json& obj_;
  std::string* error_;
  bool ok_ = true;
};

}  // namespace

// A new slot has every list at full length from the start. The levelCoins entries are text, hence
// "0" and not 0.
SaveGame::SaveGame()
    : savedBears(kBears, false),
      bestTimes(kBears, 0),
      unlockCosmetics(kCosmeticFlags, false),
      equipedCosmetics(kWorn, 0),
      bestCoins(kLevels, 0),
      coinDoors(kLevels, false),
      unlockCinematic(kCinematics, false),
      stickers(StickerCount, false),
      levelCoins(kLevels, "0") {}

int SaveGame::GetSavedBearsCount() const { return CountTrue(savedBears, 0, savedBears.size()); }

// A negative level counts as 0, and so does a level past the end of the list, through the clipping
// in CountTrue.
int SaveGame::GetSavedBearsCountInLevel(int levelIndex) const {
  std::size_t b = 0, e = 0;
  return LevelRange(levelIndex, kPerLevel, b, e) ? CountTrue(savedBears, b, e) : 0;
}

int SaveGame::GoldIn(std::size_t begin, std::size_t end) const {
  // Bounded by both the list and the bear table, whichever is shorter.
  end = std::min({end, bestTimes.size(), kBears});
  int n = 0;
  // Gold is judged from the bear's index and best time; savedBears is not consulted here.
  for (std::size_t i = begin; i < end; ++i) n += save_layout::IsGoldBear(static_cast<int>(i), bestTimes[i]) ? 1 : 0;
  return n;
}

int SaveGame::GetGoldBearsCount() const { return GoldIn(0, bestTimes.size()); }

int SaveGame::GetGoldBearsCountInLevel(int levelIndex) const {
  std::size_t b = 0, e = 0;
  return LevelRange(levelIndex, kPerLevel, b, e) ? GoldIn(b, e) : 0;
}

int SaveGame::GetCosmeticCount() const { return CountTrue(unlockCosmetics, 0, unlockCosmetics.size()); }

// Stickers have their own number per level, so the bears' range cannot be reused for them.
int SaveGame::GetStickerCountInLevel(int levelIndex) const {
  std::size_t b = 0, e = 0;
  return LevelRange(levelIndex, save_layout::kStickersPerLevel, b, e) ? CountTrue(stickers, b, e) : 0;
}

int SaveGame::GetStickerCount() const { return CountTrue(stickers, 0, stickers.size()); }

// Can be run again without further change: full lists are not touched and corrected ids stay as
// they are.
void SaveGame::Upgrade() {
  PadTo(savedBears, kBears, false);
  PadTo(bestTimes, kBears, 0);
  PadTo(unlockCosmetics, kCosmeticFlags, false);
  PadTo(bestCoins, kLevels, 0);
  PadTo(coinDoors, kLevels, false);
  // The string is spelled out because PadTo deduces T from both arguments, and they must agree.
  PadTo(levelCoins, kLevels, std::string("0"));
  PadTo(unlockCinematic, kCinematics, false);
  PadTo(stickers, static_cast<std::size_t>(StickerCount), false);
  // Every reader indexes the four worn slots, and an id that names no item would be dressed.
  PadTo(equipedCosmetics, kWorn, 0);
  // An empty slot's 0 fails the lower bound and is simply written as 0 again; ids 1 to
  // kCosmeticCount stay.
  for (auto& id : equipedCosmetics)
    if (id < 1 || id > save_layout::kCosmeticCount) id = 0;
}

// The keys must match those in FromJson letter for letter. One changed here alone would be read
// back as missing, and its field would fall back to the default without an error.
nlohmann::ordered_json SaveGame::ToJson() const {
  nlohmann::ordered_json j;
  j["emptySave"] = emptySave;
  j["savedBears"] = savedBears;
  j["bestTimes"] = bestTimes;
  j["unlockCosmetics"] = unlockCosmetics;
  j["equipedCosmetics"] = equipedCosmetics;
  j["bestCoins"] = bestCoins;
  j["coinDoors"] = coinDoors;
  j["unlockCinematic"] = unlockCinematic;
  j["stickers"] = stickers;
  j["coins"] = coins;
  j["finalBoss"] = finalBoss;
  j["tutorial"] = tutorial;
  j["missionLife"] = missionLife;
  j["missionTokens"] = missionTokens;
  j["hasFinishedMission"] = hasFinishedMission;
  j["daraderuzCutscene"] = daraderuzCutscene;
  j["timestamp"] = timestamp;
  j["levelCoins"] = levelCoins;
  j["hiveCoins"] = hiveCoins;
  return j;
}

std::optional<SaveGame> SaveGame::FromJson(const nlohmann::json& j, std::string* error) {
  if (!j.is_object()) {
    if (error) *error = "a slot is not an object";
    return std::nullopt;
  }
  // Starts as a new slot, so each absent key keeps a new slot's value. A stored list replaces the
  // default one whole: three saved entries give a list of three, not a padded one.
  SaveGame s;
  Reader r(j, error);
  r.Bool("emptySave", s.emptySave);
  r.Bools("savedBears", s.savedBears);
  r.Ints("bestTimes", s.bestTimes);
  r.Bools("unlockCosmetics", s.unlockCosmetics);
  r.Ints("equipedCosmetics", s.equipedCosmetics);
  r.Ints("bestCoins", s.bestCoins);
  r.Bools("coinDoors", s.coinDoors);
  r.Bools("unlockCinematic", s.unlockCinematic);
  r.Bools("stickers", s.stickers);
  r.Int("coins", s.coins);
  r.Bool("finalBoss", s.finalBoss);
  r.Bool("tutorial", s.tutorial);
  r.Int("missionLife", s.missionLife);
  r.Int("missionTokens", s.missionTokens);
  r.Bool("hasFinishedMission", s.hasFinishedMission);
  r.Bool("daraderuzCutscene", s.daraderuzCutscene);
  r.Int("timestamp", s.timestamp);
  r.Strings("levelCoins", s.levelCoins);
  r.String("hiveCoins", s.hiveCoins);
  // One test is enough for all the reads above, since nothing is read after a failure.
  if (!r.ok()) return std::nullopt;
  return s;
}
