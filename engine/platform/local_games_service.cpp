/*
 * Keeps a player's profile, achievements, leaderboards and saved games in local files and answers
 * the callers' callbacks before each call returns, except that a signed-in ShowSavedGames hands
 * its callback on to the picker. Authenticate decides signedIn_, which the reporting, showing,
 * opening, reading and committing calls check first; the plain reads and the deletion do not.
 * Progress and scores follow one path: ReadState loads the whole record, one part is changed, and
 * WriteState replaces the file. Saved games bypass that record: OpenSavedGame yields a handle, and
 * ReadSavedGame and CommitSavedGame accept it only while it is marked open and its name passes
 * IsValidName.
 */
#include "engine/platform/local_games_service.h"

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Typed reads that fall back instead of throwing on a hand-edited or damaged file.
bool Bool(const json& j, const char* key, bool def) {
  // The order of the tests matters here and in the two reads below: operator[] on a const json
  // must not be given a missing key, so contains comes first.
  return j.is_object() && j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : def;
}
std::string Str(const json& j, const char* key, const std::string& def) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : def;
}
std::int64_t Int(const json& j, const char* key, std::int64_t def) {
  // A number written as 3.0 is a float to the parser, so it yields the default rather than 3.
  return j.is_object() && j.contains(key) && j[key].is_number_integer() ? j[key].get<std::int64_t>() : def;
}
// Returns a copy, so changes to the result do not reach the state; writers index the state
// directly instead.
json Obj(const json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_object() ? j[key] : json::object();
}


// The state file's record, or an empty one. A damaged file is moved aside once, so that the
// next write starts clean without losing what the player had.
json ReadState() {
  const std::string path = LocalGamesService::StatePath();
  if (!FileExists(path)) return json::object();
  const auto text = ReadFile(path);
  // With exceptions off, bad JSON parses to a discarded value, and an unreadable file becomes
  // null. Neither is an object, so both take the path below that moves the file aside.
  json state = text ? json::parse(*text, nullptr, false) : json();
  if (state.is_object()) return state;
  log::Error("games service: {} is not a record; kept aside, starting from an empty profile", path);
  MoveAside(path, "damaged");
  return json::object();
}

bool WriteState(const json& state) { return WriteFileAtomic(LocalGamesService::StatePath(), state.dump(1)); }

// Fixed-width fields with leading zeros make text order equal time order, which SavedGames relies
// on: month "09" sorts before "10", where a bare "9" would sort after it.
std::string Stamp() {
  const LocalTime t = Clock::NowLocal();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The name goes into the path as it is, so callers check it with IsValidName first.
std::string PathIn(const std::string& name, const char* suffix) {
  return (fs::path(LocalGamesService::CloudFolder()) / (name + suffix)).string();
}

// The meta file of a saved game; nothing when it is missing or damaged.
std::optional<SavedGameInfo> ReadInfo(const std::string& name) {
  const auto text = ReadFile(PathIn(name, ".meta.json"));
  if (!text) return std::nullopt;
  const json meta = json::parse(*text, nullptr, false);
  if (!meta.is_object()) {
    log::Error("games service: the saved game {} has a damaged description; left out", name);
    return std::nullopt;
  }
  SavedGameInfo info;
  // The name comes from the file name, not from the "name" stored inside, so a renamed set of
  // files is listed under its new name.
  info.name = name;
  info.description = Str(meta, "description", "");
  info.playedSeconds = Int(meta, "playedSeconds", 0);
  info.modified = Str(meta, "modified", "");
  info.hasCover = FileExists(PathIn(name, ".png"));
  return info;
}

// An empty callback is allowed and skipped. The void result lets the methods refuse a request with
// "return Answer(...)".
template <class F, class... A>
void Answer(const F& done, A&&... a) {
  if (done) done(std::forward<A>(a)...);
}

}  // namespace

std::string LocalGamesService::StatePath() { return DataFolder::PathOf(kStateFile); }
std::string LocalGamesService::CloudFolder() { return DataFolder::PathOf(kCloudFolder); }

// Leaving out the dot also keeps the files of two games apart: a game called "a.meta" would store
// its data in "a.meta.json", the description of game "a".
bool LocalGamesService::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

void LocalGamesService::Authenticate(std::function<void(bool success)> done) {
  json state = ReadState();
  // Either switch is enough to refuse: the member set by the program or the flag in the state
  // file. A refused sign-in writes nothing.
  const bool fail = failSignIn || Bool(Obj(state, "profile"), "failSignIn", false);
  signedIn_ = !fail;
  if (signedIn_) {
    // Indexing a missing key inserts null, which the next line turns into an object; the same
    // pattern serves the achievements and leaderboards below.
    json& p = state["profile"];
    if (!p.is_object()) p = json::object();
    if (!p.contains("name") || !p["name"].is_string()) p["name"] = "Player";
    // The file is written only when the remembered flag changes, so repeated sign-ins leave it
    // alone.
    if (!Bool(p, "signedIn", false)) {
      p["signedIn"] = true;
      WriteState(state);
    }
  }
  log::Info("games service: local profile {}", signedIn_ ? "signed in" : "refused the sign-in");
  Answer(done, signedIn_);
}

bool LocalGamesService::RemembersSignIn() const {
  const json profile = Obj(ReadState(), "profile");
  // Looks only at the file: the failSignIn member is not consulted, nor is the current session's
  // signedIn_.
  return Bool(profile, "signedIn", false) && !Bool(profile, "failSignIn", false);
}

std::string LocalGamesService::PlayerName() const {
  return Str(Obj(ReadState(), "profile"), "name", "Player");
}

void LocalGamesService::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
  if (!signedIn_ || id.empty()) return Answer(done, false);
  json state = ReadState();
  json& list = state["achievements"];
  if (!list.is_object()) list = json::object();
  const double kept = list.contains(id) && list[id].is_number() ? list[id].get<double>() : 0.0;
  // Progress never goes down and stays within 0 to 100: with 40 kept, a report of 25 leaves 40,
  // and a report of 130 stores 100.
  list[id] = std::clamp(std::max(kept, percent), 0.0, 100.0);
  Answer(done, WriteState(state));
}

void LocalGamesService::ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool)> done) {
  if (!signedIn_ || leaderboard.empty()) return Answer(done, false);
  json state = ReadState();
  json& boards = state["leaderboards"];
  if (!boards.is_object()) boards = json::object();
  // Rows come through Leaderboard, which skips malformed ones, so writing the list back also drops
  // those from the file.
  std::vector<LeaderboardEntry> rows = Leaderboard(leaderboard);
  rows.push_back({PlayerName(), score});
  // The new row was added last and the sort is stable, so a tie ranks below the earlier score.
  // With lowerIsBetter, adding 55 to 50, 55, 60 puts it third.
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
    return lowerIsBetter ? a.score < b.score : a.score > b.score;
  });
  // A score that ranks eleventh is cut here, yet the caller is still told true, because the answer
  // reflects the write and not the rank.
  if (rows.size() > static_cast<std::size_t>(kLeaderboardRows)) rows.resize(kLeaderboardRows);
  json out = json::array();
  for (const auto& r : rows) out.push_back({{"player", r.player}, {"score", r.score}});
  boards[leaderboard] = out;
  Answer(done, WriteState(state));
}

std::vector<LocalGamesService::Achievement> LocalGamesService::Achievements() const {
  std::vector<Achievement> out;
  // The copy needs a name of its own: items() only refers to the object, so it has to outlive the
  // loop.
  const json list = Obj(ReadState(), "achievements");
  for (const auto& [id, value] : list.items())
    if (value.is_number()) out.push_back({id, value.get<double>()});
  return out;
}

std::vector<LeaderboardEntry> LocalGamesService::Leaderboard(const std::string& id) const {
  std::vector<LeaderboardEntry> out;
  const json boards = Obj(ReadState(), "leaderboards");
  // The lookup on a const object requires the key to exist, hence contains first. An unknown board
  // gives an empty list.
  if (!boards.contains(id) || !boards[id].is_array()) return out;
  for (const json& row : boards[id])
    if (row.is_object() && row.contains("score") && row["score"].is_number_integer())
      out.push_back({Str(row, "player", ""), row["score"].get<std::int64_t>()});
  return out;
}

void LocalGamesService::ShowAchievements() {
  if (signedIn_) onShowAchievements(Achievements());
}

void LocalGamesService::ShowLeaderboard(const std::string& leaderboard) {
  if (signedIn_) onShowLeaderboard(leaderboard, Leaderboard(leaderboard));
}

std::vector<SavedGameInfo> LocalGamesService::SavedGames() const {
  std::vector<SavedGameInfo> out;
  std::error_code ec;
  const std::string suffix = ".meta.json";
  // With the error code, a folder that does not exist yet gives an empty range instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(CloudFolder(), ec)) {
    const std::string file = e.path().filename().string();
    // The length test keeps the subtraction from wrapping and rules out an empty name.
    // "slot1.meta.json" has 15 characters, 10 of them suffix, which leaves "slot1".
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string name = file.substr(0, file.size() - suffix.size());
    // A description without its data file is not listed.
    if (!IsValidName(name) || !FileExists(PathIn(name, ".json"))) continue;
    if (auto info = ReadInfo(name)) out.push_back(std::move(*info));
  }
  // Equal times fall back to the name, so the order does not depend on how the folder is
  // enumerated.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
  });
  return out;
}

void LocalGamesService::ShowSavedGames(const std::string& title, int maxShown, bool /*allowCreate*/, bool allowDelete,
                                       std::function<void(std::optional<std::string> chosen)> chosen) {
  if (!signedIn_) return Answer(chosen, std::nullopt);
  std::vector<SavedGameInfo> games = SavedGames();
  // A negative maxShown means no limit, and 0 gives an empty list. The games are already sorted,
  // so the cut drops the oldest.
  if (maxShown >= 0 && games.size() > static_cast<std::size_t>(maxShown)) games.resize(static_cast<std::size_t>(maxShown));
  // From here the picker owns the callback and has to call it, with nothing for a cancelled
  // choice; the default picker does so at once.
  onShowSavedGames(title, games, allowDelete, std::move(chosen));
}

// Opening creates no file. A name without a readable description still gives an open handle with
// existed false, which is how a new game reaches CommitSavedGame.
void LocalGamesService::OpenSavedGame(const std::string& name, std::function<void(std::optional<SavedGame>)> done) {
  if (!signedIn_) return Answer(done, std::nullopt);
  if (!IsValidName(name)) {
    log::Error("games service: refused to open a saved game named \"{}\"", name);
    return Answer(done, std::nullopt);
  }
  SavedGame game;
  game.name = name;
  game.isOpen = true;
  if (auto info = ReadInfo(name)) {
    game.info = *info;
    game.existed = true;
  } else {
    game.info.name = name;
  }
  Answer(done, std::move(game));
}

void LocalGamesService::ReadSavedGame(const SavedGame& game,
                                      std::function<void(std::optional<std::vector<std::uint8_t>>)> done) {
  // The handle is a plain value, so its name is checked again here and in CommitSavedGame rather
  // than relying on OpenSavedGame.
  if (!signedIn_ || !game.isOpen || !IsValidName(game.name)) return Answer(done, std::nullopt);
  const auto text = ReadFile(PathIn(game.name, ".json"));
  if (!text) {
    log::Error("games service: the saved game {} has no data", game.name);
    return Answer(done, std::nullopt);
  }
  Answer(done, std::vector<std::uint8_t>(text->begin(), text->end()));
}

void LocalGamesService::CommitSavedGame(const SavedGame& game, std::vector<std::uint8_t> data, SavedGameUpdate update,
                                        std::function<void(bool)> done) {
  if (!signedIn_ || !game.isOpen || !IsValidName(game.name)) return Answer(done, false);
  std::error_code ec;
  fs::create_directories(CloudFolder(), ec);
  // The time is taken before the writes start and is the commit's own; the caller's update does
  // not supply it.
  const json meta = {{"name", game.name},
                     {"description", update.description},
                     {"playedSeconds", update.playedSeconds},
                     {"modified", Stamp()}};
  bool ok = WriteFileAtomic(PathIn(game.name, ".json"),
                            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  // Without a cover in the update, an earlier picture stays on disk and ReadInfo goes on reporting
  // it.
  if (ok && update.cover)
    ok = WritePng(PathIn(game.name, ".png"), update.cover->width, update.cover->height, update.cover->rgba);
  // The description goes last: a game is listed only once its data is complete.
  ok = ok && WriteFileAtomic(PathIn(game.name, ".meta.json"), meta.dump(1));
  if (!ok) log::Error("games service: the saved game {} could not be written", game.name);
  Answer(done, ok);
}

bool LocalGamesService::DeleteSavedGame(const std::string& name) {
  if (!IsValidName(name)) return false;
  // The description goes first, the reverse of a commit, so a deletion cut short leaves an
  // unlisted game. Each DeleteFile stands before "&& ok", so a failure does not skip the remaining
  // files.
  bool ok = DeleteFile(PathIn(name, ".meta.json"));
  ok = DeleteFile(PathIn(name, ".json")) && ok;
  return DeleteFile(PathIn(name, ".png")) && ok;
}

}  // namespace eng
