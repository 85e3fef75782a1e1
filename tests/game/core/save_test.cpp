// The save: file format and scramble, reading and upgrading, migration, commits and the
// cloud text check.
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/base64.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/platform/system.h"
#include "game/core/game_manager.h"
#include "game/core/games_service_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "support/fixture.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>

using nlohmann::json;
using twk::test::LogCapture;
using twk::test::RuntimeTest;

namespace {

// Stands in for the games service and counts the requests for a cloud save instead of sending
// them.
class RecordingGames : public GamesServiceManager {
 public:
  int autoSaves = 0;
  void AutoSaveToCloud() override { ++autoSaves; }
};

// Lists the names in a folder that begin with the prefix. The order of a directory listing is not
// defined, so a case with several such files searches them and does not pick one by index.
std::vector<std::string> AsideFiles(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

}  // namespace

// The save lives in statics, so each case begins with them reset and with no games service. Within
// a case, Reset followed by InitSave plays the part of a new process: the record in memory is
// dropped and data.json is read again from the test's own folder.
class SaveTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SaveManager::Reset();
    CosmeticsManager::Reset();
    LanguageManager::Reset();
    GamesServiceManager::instance.reset();
  }
  void TearDown() override {
    SaveManager::Reset();
    GamesServiceManager::instance.reset();
    // A case may leave the static level at level_4, so the hub is put back for the next one.
    GameManager::currentLevel = "hub";
    RuntimeTest::TearDown();
  }
  std::string FileText() const { return data.Read("data.json"); }
  // The record the file holds now, read as a new process would.
  SaveFile ReadBack() {
    const std::string text = FileText();
    auto plain = SaveManager::Unscramble(text);
    EXPECT_TRUE(plain.has_value());
    // Text that does not unscramble is parsed as it stands. The failed expectation above has then
    // been reported, and the case goes on without reading an empty optional.
    auto record = SaveFile::FromText(plain ? *plain : text, nullptr);
    EXPECT_TRUE(record.has_value());
    return record ? *record : SaveFile();
  }
  // A plain record as an older version wrote it.
  static json OlderSlot() {
    json s;
    s["emptySave"] = false;
    // The lists are shorter than today's: 24 bears for 32, 80 cosmetics for 103, 3 coin doors for
    // 4 and 12 stickers for 15. A reader has to pad them.
    s["savedBears"] = std::vector<bool>(24, true);
    s["bestTimes"] = std::vector<int>(24, 1000);
    s["unlockCosmetics"] = std::vector<bool>(80, false);
    s["equipedCosmetics"] = {5, 0, 0, 0};
    s["bestCoins"] = {1, 2, 3};
    s["coinDoors"] = {true, false, false};
    s["unlockCinematic"] = {true, true, false, false, false};
    s["stickers"] = std::vector<bool>(12, true);
    s["coins"] = 321;
    s["levelCoins"] = {"0101", "1", "0"};
    return s;
  }
};

TEST(SaveScramble, RoundTripsAnyTextAndRefusesWhatIsNotScrambledBase64) {
  for (std::string text : {std::string("{\"gameVersion\":\"1\"}"), std::string(""), std::string("é ü ✓ 𝄞"),
                           std::string(1000, 'x')}) {
    const std::string scrambled = SaveManager::Scramble(text);
    // Scrambling must give more than plain Base64. For the empty text both may be empty, so the
    // comparison is made with "x", which an empty result passes.
    EXPECT_NE(scrambled, eng::Base64Encode(text).empty() ? "x" : eng::Base64Encode(text));
    auto back = SaveManager::Unscramble(scrambled);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, text);
  }
  EXPECT_FALSE(SaveManager::Unscramble("not scrambled at all").has_value());
  EXPECT_FALSE(SaveManager::Unscramble("\xff\xfe").has_value());
  // This is valid Base64, so decoding alone would accept it. It must be refused because it lacks
  // the shift, or foreign text would be taken for a save.
  EXPECT_FALSE(SaveManager::Unscramble(eng::Base64Encode("plain base64 is not shifted")).has_value());
}

TEST_F(SaveTest, AMissingFileGivesThreeNewSlotsAndWritesNothingUntilACommit) {
  SaveManager::InitSave();
  ASSERT_TRUE(SaveManager::save);
  // Starting the game is no commit: the new record exists in memory alone.
  EXPECT_FALSE(eng::FileExists(SaveManager::FilePath()));
  // New slots have their lists at full length, so code that indexes them by bear, level or
  // cosmetic needs no length check of its own for a new save.
  for (const SaveGame* s : {&SaveManager::save->saveA, &SaveManager::save->saveB, &SaveManager::save->saveC}) {
    EXPECT_TRUE(s->emptySave);
    EXPECT_EQ(s->savedBears.size(), 32u);
    EXPECT_EQ(s->bestTimes.size(), 32u);
    EXPECT_EQ(s->unlockCosmetics.size(), 103u);
    EXPECT_EQ(s->equipedCosmetics, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(s->bestCoins.size(), 4u);
    EXPECT_EQ(s->coinDoors.size(), 4u);
    EXPECT_EQ(s->unlockCinematic.size(), 5u);
    EXPECT_EQ(s->stickers.size(), 15u);
    EXPECT_EQ(s->levelCoins, (std::vector<std::string>(4, "0")));
    EXPECT_EQ(s->hiveCoins, "0");
    EXPECT_EQ(s->missionLife, 3);
    EXPECT_TRUE(s->tutorial);
    EXPECT_TRUE(s->daraderuzCutscene);
  }
  EXPECT_EQ(SaveManager::save->gameVersion, eng::System::AppVersion());
}

TEST_F(SaveTest, ACommitWritesTheScrambledRecordInDeclaredOrderAndANewProcessReadsItBack) {
  SaveGame& a = SaveManager::GetCurrentSave();
  a.coins = 77;
  a.timestamp = 1767268800123LL;  // needs 64 bits
  a.levelCoins[2] = "0110";
  SaveManager::SaveFileToDisk();

  const std::string text = FileText();
  // A plain record opens with a brace, so another first character shows that the file is
  // scrambled.
  EXPECT_NE(text.front(), '{');
  const std::string plain = *SaveManager::Unscramble(text);
  EXPECT_EQ(plain.rfind("{\"gameVersion\":", 0), 0u);
  EXPECT_EQ(plain.find(' '), std::string::npos);
  EXPECT_LT(plain.find("\"playTime\""), plain.find("\"saveA\""));
  EXPECT_LT(plain.find("\"saveB\""), plain.find("\"saveC\""));
  // The three slots repeat the same keys. Cutting the text at saveA makes each search below find
  // slot A's key first, as the order of keys inside one slot is what matters here.
  const std::string slotA = plain.substr(plain.find("\"saveA\""));
  EXPECT_LT(slotA.find("\"emptySave\""), slotA.find("\"savedBears\""));
  EXPECT_LT(slotA.find("\"timestamp\""), slotA.find("\"levelCoins\""));
  EXPECT_LT(slotA.find("\"levelCoins\""), slotA.find("\"hiveCoins\""));

  // Drops the record from memory, so the values below can come from the file alone.
  SaveManager::Reset();
  SaveManager::InitSave();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 77);
  EXPECT_EQ(SaveManager::GetCurrentSave().timestamp, 1767268800123LL);
  EXPECT_EQ(SaveManager::GetCurrentSave().levelCoins[2], "0110");
}

TEST_F(SaveTest, APlainRecordIsReadAsItIsAndScrambledByTheNextCommit) {
  // The ordered type keeps the keys as they are inserted. The default json type sorts them by
  // name, which would put futureKey ahead of gameVersion.
  nlohmann::ordered_json f;  // a plain record opens with its version
  f["gameVersion"] = "0.9";
  f["playTime"] = 12;
  f["saveA"] = OlderSlot();
  f["futureKey"] = {1, 2, 3};  // unknown keys are ignored
  data.Write("data.json", f.dump());
  SaveManager::InitSave();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 321);
  EXPECT_EQ(SaveManager::GetPlayTime(), 12);
  EXPECT_EQ(SaveManager::save->saveB.missionLife, 3);  // a missing slot is a new one
  SaveManager::SaveFileToDisk();
  // Reading accepts both forms, but a commit writes the scrambled one, so a plain file is
  // converted by its first write.
  EXPECT_NE(FileText().front(), '{');
  EXPECT_EQ(ReadBack().saveA.coins, 321);
}

TEST_F(SaveTest, AnOlderFileIsPaddedToTheCurrentLengthsAndStampedWithTheRunningVersion) {
  json slot = OlderSlot();
  // Both ids become 0 and the list is padded to its four entries. Slot B, with the valid id 5,
  // shows below that the repair leaves good ids alone.
  slot["equipedCosmetics"] = {200, -3};  // short, and ids that name no item
  slot.erase("missionLife");
  nlohmann::ordered_json f = {{"gameVersion", "0.1"}, {"playTime", 5}, {"saveA", slot}, {"saveB", OlderSlot()}, {"saveC", OlderSlot()}};
  f["saveC"]["stickers"] = std::vector<bool>(20, true);  // longer lists stay whole
  data.Write("data.json", SaveManager::Scramble(f.dump()));
  SaveManager::InitSave();

  const SaveGame& a = SaveManager::save->saveA;
  EXPECT_EQ(a.savedBears.size(), 32u);
  // Index 23 is the last bear the old file knew and 24 the first one added, so padding must keep
  // the old values in place and append false.
  EXPECT_TRUE(a.savedBears[23]);
  EXPECT_FALSE(a.savedBears[24]);
  EXPECT_EQ(a.bestTimes.size(), 32u);
  EXPECT_EQ(a.bestTimes[31], 0);
  EXPECT_EQ(a.unlockCosmetics.size(), 103u);
  // Level coins are padded with the text "0" and not with an empty string, as in a new slot.
  EXPECT_EQ(a.levelCoins, (std::vector<std::string>{"0101", "1", "0", "0"}));
  EXPECT_EQ(a.bestCoins, (std::vector<std::int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(a.coinDoors.size(), 4u);
  EXPECT_EQ(a.stickers.size(), 15u);
  EXPECT_EQ(a.equipedCosmetics, (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(a.missionLife, 3);
  EXPECT_EQ(SaveManager::save->saveB.equipedCosmetics, (std::vector<std::int32_t>{5, 0, 0, 0}));
  EXPECT_EQ(SaveManager::save->saveC.stickers.size(), 20u);
  EXPECT_EQ(SaveManager::save->gameVersion, eng::System::AppVersion());
}

TEST_F(SaveTest, ADamagedFileIsKeptAsideWithOneLogLineAndTheGameGoesOnWithANewRecord) {
  const std::string cases[] = {
      "this is not a save",                                                           // no Base64
      SaveManager::Scramble("{\"gameVersion\":\"1\",\"saveA\":"),                     // cut short
      "{\"gameVersion\":\"1\",\"saveA\":{\"coins\":\"lots\"}}",                      // wrong type
      SaveManager::Scramble("{\"gameVersion\":\"1\",\"saveA\":{\"bestTimes\":[1e20]}}"),  // out of range
      "[1,2,3]",
  };
  // The files kept aside pile up over the loop, so the count must grow by one per case. A kept
  // file that replaced an earlier one would show up here.
  int n = 0;
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(damaged);
    // Without this the record of the previous case would still be in memory and the damaged file
    // might not be read.
    SaveManager::Reset();
    data.Write("data.json", damaged);
    LogCapture log;
    SaveManager::InitSave();
    ASSERT_TRUE(SaveManager::save);
    EXPECT_TRUE(SaveManager::GetCurrentSave().emptySave);
    int saveLines = 0;
    for (const auto& l : log.lines()) saveLines += l.find("save:") != std::string::npos ? 1 : 0;
    EXPECT_EQ(saveLines, 1);
    const auto aside = AsideFiles(data.path(), "data.json.damaged-");
    ASSERT_EQ(aside.size(), static_cast<std::size_t>(++n));
    // A file that cannot be read is moved away, not copied, so nothing is left at the save path.
    EXPECT_FALSE(eng::FileExists(SaveManager::FilePath()));

    // The next commit writes a new file and leaves the kept bytes alone.
    SaveManager::SaveFileToDisk();
    EXPECT_TRUE(ReadBack().saveA.emptySave);
  }
  bool found = false;
  // After all five cases the bytes of the first one must still be found in one of the kept files.
  for (const auto& name : AsideFiles(data.path(), "data.json.damaged-"))
    found = found || data.Read(name) == cases[0];
  EXPECT_TRUE(found);
}

TEST_F(SaveTest, AnOlderVersionsPreferencesMoveIntoSlotAOnce) {
  using eng::Prefs;
  // This key marks old preferences that still have to be moved. The value 2 means that the
  // tutorial is done, so the slot's flag becomes false.
  Prefs::SetInt("tutorial", 2);
  Prefs::SetInt("money", 250);
  // Old times are in whole seconds and the slot holds hundredths: 95 becomes 9500.
  Prefs::SetInt("bestTime3", 95);
  Prefs::SetInt("bear3", 1);
  // The value 1 means a saved bear. A 2 must not count as one, although it is not zero.
  Prefs::SetInt("bear4", 2);
  Prefs::SetInt("unlockCosmetic7", 1);
  Prefs::SetInt("unlockCosmetic102", 1);
  // Coin doors and best coins were numbered from 1, so CoinDoor2 goes to index 1 and bestCoins1 to
  // index 0. Bears, times and cosmetics keep their number as the index.
  Prefs::SetInt("CoinDoor2", 1);
  Prefs::SetInt("bestCoins1", 40);
  Prefs::SetInt("cosmeticHead", 7);
  Prefs::SetInt("cosmeticVureze", 19);
  data.Write("data.json", "an earlier file");  // kept, not overwritten

  SaveManager::InitSave();
  const SaveGame& a = SaveManager::save->saveA;
  EXPECT_FALSE(a.emptySave);
  EXPECT_FALSE(a.tutorial);
  EXPECT_EQ(a.coins, 250);
  EXPECT_EQ(a.bestTimes[3], 9500);
  EXPECT_TRUE(a.savedBears[3]);
  EXPECT_FALSE(a.savedBears[4]);
  EXPECT_TRUE(a.unlockCosmetics[7]);
  EXPECT_TRUE(a.unlockCosmetics[102]);
  EXPECT_TRUE(a.coinDoors[1]);
  EXPECT_FALSE(a.coinDoors[3]);
  EXPECT_EQ(a.bestCoins[0], 40);
  // The head item goes to the first worn slot and the item under cosmeticVureze to the fourth. The
  // two without a preference stay 0.
  EXPECT_EQ(a.equipedCosmetics, (std::vector<std::int32_t>{7, 0, 0, 19}));
  EXPECT_TRUE(SaveManager::save->saveB.emptySave);
  // Removing this one key is what keeps the migration from running twice.
  EXPECT_FALSE(Prefs::HasKey("tutorial"));
  EXPECT_TRUE(Prefs::HasKey("money"));  // the other old keys stay, unread

  EXPECT_EQ(ReadBack().saveA.coins, 250);  // written scrambled
  // The file that was at the path is set aside under another name than a damaged one, with its
  // bytes unchanged.
  const auto replaced = AsideFiles(data.path(), "data.json.replaced-");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(data.Read(replaced[0]), "an earlier file");

  // The next process reads the file; the migration does not run again.
  SaveManager::GetCurrentSave().coins = 1;
  // The old money key still holds 250. A second migration would bring that number back, so reading
  // 1 proves that the file was used.
  SaveManager::SaveFileToDisk();
  SaveManager::Reset();
  SaveManager::InitSave();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 1);
}

TEST_F(SaveTest, CommitsAddTheGameSecondsSinceTheLastWriteRoundedUp) {
  Start();
  SaveManager::InitSave();
  // 510 frames of 0.02 s are 10.2 s, which rounds up to 11.
  Frames(510, 0.02f);  // 10.2 s
  SaveManager::SaveFileToDisk();
  EXPECT_EQ(SaveManager::GetPlayTime(), 11);
  // 740 more frames add 14.8 s, 25.0 s in all. Rounding each stretch up by itself would give 11 +
  // 15 = 26, so the part of a second already credited must not be counted again.
  Frames(740, 0.02f);  // 25.0 s
  SaveManager::SaveFileToDisk();
  EXPECT_EQ(SaveManager::GetPlayTime(), 25);
  EXPECT_EQ(ReadBack().playTime, 25);

  eng::Time::setTimeScale(0);  // paused time is not play time
  Frames(500, 0.02f);
  SaveManager::SaveFileToDisk();
  EXPECT_EQ(SaveManager::GetPlayTime(), 25);
}

TEST_F(SaveTest, ASpeedrunSlotIsNeverWrittenNorTimedButItsCloudCopyIsAskedFor) {
  Start();
  auto* games = rt->CreateObject("Games")->AddComponent<RecordingGames>();
  GamesServiceManager::instance = games;
  SaveManager::InitSave();
  SaveManager::speedrunSave = true;
  SaveManager::GetCurrentSave().coins = 500;
  // Two seconds pass that an ordinary slot would be credited with. The play time must still be 0
  // after the save.
  Frames(100, 0.02f);
  SaveManager::SaveFileToDisk();
  EXPECT_FALSE(eng::FileExists(SaveManager::FilePath()));
  EXPECT_EQ(SaveManager::GetPlayTime(), 0);
  // The disk write is skipped, but the request to the cloud is not, so the two steps of a commit
  // must stay independent.
  EXPECT_EQ(games->autoSaves, 1);
  // The cloud copy holds the speedrun's progress.
  const auto bytes = SaveManager::GetBytes();
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("\"coins\":500"), std::string::npos);

  // With the flag off the same call writes the file and asks the cloud once more, which makes two
  // requests in all.
  SaveManager::speedrunSave = false;
  SaveManager::SaveFileToDisk();
  EXPECT_TRUE(eng::FileExists(SaveManager::FilePath()));
  EXPECT_EQ(games->autoSaves, 2);
}

TEST_F(SaveTest, ASoundCloudTextReplacesAllSlotsWritesAtOnceAndSelectsSlotA) {
  SaveManager::InitSave();
  // Slot C is selected first, so that a return to slot A can be seen.
  SaveManager::currentGame = 2;
  SaveFile cloud;
  cloud.saveA.coins = 10;
  cloud.saveB.coins = 20;
  cloud.saveC.coins = 30;
  cloud.playTime = 99;
  // Text passed to InitSave replaces the record in memory even though one is already loaded.
  SaveManager::InitSave(cloud.ToText());
  EXPECT_EQ(SaveManager::currentGame, 0);
  EXPECT_EQ(SaveManager::save->saveB.coins, 20);
  EXPECT_EQ(SaveManager::save->saveC.coins, 30);
  // Nothing here asked for a commit, so finding the cloud's values on disk shows that accepting
  // the text writes the file.
  const SaveFile onDisk = ReadBack();
  EXPECT_EQ(onDisk.saveA.coins, 10);
  EXPECT_EQ(onDisk.saveC.coins, 30);
}

TEST_F(SaveTest, AnUnsoundCloudTextLeavesTheCurrentRecordAndTheFile) {
  SaveManager::GetCurrentSave().coins = 123;
  SaveManager::SaveFileToDisk();
  const std::string before = FileText();

  // Starts from a sound default record and makes one change, so each refusal below can be blamed
  // on that change alone. The limits are met exactly: 33 bears where 32 fit, and id 103 where the
  // last one is 102. The cloud check is stricter than reading the disk, where a longer list is
  // kept whole.
  auto withSlot = [](const std::function<void(json&)>& change) {
    json j = json::parse(SaveFile().ToText());
    change(j);
    return j.dump();
  };
  const std::pair<const char*, std::string> cases[] = {
      {"not json", "{{{"},
      {"an array", "[]"},
      {"two slots", withSlot([](json& j) { j.erase("saveC"); })},
      {"a slot of the wrong type", withSlot([](json& j) { j["saveB"] = 5; })},
      {"a field of the wrong type", withSlot([](json& j) { j["saveA"]["coins"] = "many"; })},
      {"a list too long", withSlot([](json& j) { j["saveA"]["savedBears"] = std::vector<bool>(33, true); })},
      {"five worn slots", withSlot([](json& j) { j["saveA"]["equipedCosmetics"] = {0, 0, 0, 0, 0}; })},
      {"a worn id past the catalogue", withSlot([](json& j) { j["saveC"]["equipedCosmetics"] = {103, 0, 0, 0}; })},
      {"a negative worn id", withSlot([](json& j) { j["saveC"]["equipedCosmetics"] = {-1, 0, 0, 0}; })},
      {"negative coins", withSlot([](json& j) { j["saveB"]["coins"] = -5; })},
      {"a negative best time", withSlot([](json& j) { j["saveA"]["bestTimes"][3] = -100; })},
      {"negative lives", withSlot([](json& j) { j["saveA"]["missionLife"] = -1; })},
      {"negative play time", withSlot([](json& j) { j["playTime"] = -1; })},
  };
  for (const auto& [what, text] : cases) {
    LogCapture log;
    // A refusal must happen before anything is replaced: coins still at 123 show that the record
    // in memory is untouched, and the equal text shows that no write took place.
    SaveManager::InitSave(text);
    EXPECT_EQ(SaveManager::GetCurrentSave().coins, 123) << what;
    EXPECT_EQ(FileText(), before) << what;
    EXPECT_TRUE(log.Contains("cloud save refused")) << what;
  }
  // An older cloud copy with shorter lists is sound and padded.
  SaveManager::InitSave(withSlot([](json& j) { j["saveA"]["stickers"] = std::vector<bool>(12, true); }));
  EXPECT_EQ(SaveManager::GetCurrentSave().stickers.size(), 15u);
}

TEST_F(SaveTest, ARefusedCloudTextBeforeAnyRecordStillReadsTheFile) {
  SaveFile onDisk;
  onDisk.saveA.coins = 64;
  data.Write("data.json", SaveManager::Scramble(onDisk.ToText()));
  // No record is in memory yet, so keeping the current one is not enough. The refusal has to fall
  // back to the file, or the game would go on without its progress.
  SaveManager::InitSave("[]");
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 64);
}

TEST_F(SaveTest, CountsStayInsideTheirLevelsListsAndTheBearTable) {
  SaveGame& s = SaveManager::GetCurrentSave();
  // A level has 8 bears, so indexes 24 to 31 are level 3. Together with bear 0 of level 0 that
  // makes 9.
  for (int i = 24; i < 32; ++i) s.savedBears[static_cast<std::size_t>(i)] = true;
  s.savedBears[0] = true;
  EXPECT_EQ(s.GetSavedBearsCount(), 9);
  EXPECT_EQ(s.GetSavedBearsCountInLevel(3), 8);
  EXPECT_EQ(s.GetSavedBearsCountInLevel(0), 1);
  // The last value is there for overflow: 1000000000 × 8 does not fit in 32 bits, so the level
  // must be checked before it is multiplied. Level 4 is past the bears but is a valid level for
  // stickers. Its count is 0 here because none has been found yet.
  for (int level : {-1, 4, 1000000000}) {
    EXPECT_EQ(s.GetSavedBearsCountInLevel(level), 0) << level;
    EXPECT_EQ(s.GetGoldBearsCountInLevel(level), 0) << level;
    EXPECT_EQ(s.GetStickerCountInLevel(level), 0) << level;
  }

  // Best times are in hundredths of a second and must be strictly below the gold time: 1999 is
  // below 2000, while 2500 equals its limit and fails. Bear 1 belongs to level 0 and bear 9 to
  // level 1, so each of these levels counts one.
  s.bestTimes[1] = 1999;   // gold time 20 s
  s.bestTimes[2] = 2500;   // gold time 25 s: not below
  s.bestTimes[9] = 2999;   // gold time 30 s
  // Zero is below every gold time, so it has to be left out explicitly or untimed bears would turn
  // gold.
  s.bestTimes[0] = 0;      // never timed
  EXPECT_EQ(s.GetGoldBearsCount(), 2);
  EXPECT_EQ(s.GetGoldBearsCountInLevel(0), 1);
  EXPECT_EQ(s.GetGoldBearsCountInLevel(1), 1);
  // The eight new entries hold 0.01 s, faster than any gold time. The count staying at 2 shows
  // that they are not compared with anything past the table's end.
  s.bestTimes.resize(40, 1);  // a longer list than the table: entries past it have no gold time
  EXPECT_EQ(s.GetGoldBearsCount(), 2);

  // Stickers come three to a level: 3 and 5 lie in level 1, which spans 3 to 5, and 14 is the last
  // of level 4.
  s.stickers[3] = s.stickers[5] = s.stickers[14] = true;
  EXPECT_EQ(s.GetStickerCountInLevel(1), 2);
  EXPECT_EQ(s.GetStickerCountInLevel(4), 1);
  EXPECT_EQ(s.GetStickerCount(), 3);
  s.unlockCosmetics[1] = s.unlockCosmetics[102] = true;
  EXPECT_EQ(s.GetCosmeticCount(), 2);

  // Outside the levels the current level's count is 0, not a read before the list.
  GameManager::currentLevel = "hub";
  EXPECT_EQ(GameManager::GetSavedBearCountInCurrentLevel(), 0);
  // Level names count from 1 and indexes from 0, so level_4 is index 3 with its 8 saved bears.
  GameManager::currentLevel = "level_4";
  EXPECT_EQ(GameManager::GetSavedBearCountInCurrentLevel(), 8);
}

TEST_F(SaveTest, SlotsAreChosenByCurrentGameAndDeleteAndCopySkinCommit) {
  SaveManager::InitSave();
  SaveManager::save->saveA.equipedCosmetics = {7, 88, 74, 19};
  // Ids 0, 1 and 2 name the three slots. The 7 shows that an id past them falls to slot C and does
  // not read outside the record.
  for (auto [id, slot] : {std::pair{0, &SaveManager::save->saveA}, {1, &SaveManager::save->saveB},
                          {2, &SaveManager::save->saveC}, {7, &SaveManager::save->saveC}}) {
    SaveManager::SetCurrentSave(id);
    EXPECT_EQ(&SaveManager::GetCurrentSave(), slot) << id;
  }
  SaveManager::SetCurrentSave(1);
  // Copies what slot A wears into the current slot, here B.
  SaveManager::CopySkin();
  EXPECT_EQ(SaveManager::save->saveB.equipedCosmetics, (std::vector<std::int32_t>{7, 88, 74, 19}));
  SaveManager::save->saveB.coins = 40;
  SaveManager::save->saveB.emptySave = false;
  // Deleting puts the current slot back to a new one and commits, so the file shows it empty
  // without a further save. Slot A's skin in the same file shows that its neighbour is left alone.
  SaveManager::DeleteSave();
  EXPECT_TRUE(SaveManager::save->saveB.emptySave);
  EXPECT_EQ(SaveManager::save->saveB.coins, 0);
  EXPECT_TRUE(ReadBack().saveB.emptySave);
  EXPECT_EQ(ReadBack().saveA.equipedCosmetics[1], 88);
}

TEST_F(SaveTest, TheCloudPayloadIsThePlainJsonInAscii) {
  SaveManager::InitSave();
  // In UTF-8 this letter takes two bytes above 127. The payload must carry it as a JSON escape,
  // and parsing has to turn it back.
  SaveManager::save->saveA.levelCoins[0] = "é";
  const auto bytes = SaveManager::GetBytes();
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("{\"gameVersion\"", 0), 0u);
  // The type is unsigned on purpose: where plain char is signed, a byte above 127 would be
  // negative and pass the comparison.
  for (unsigned char c : text) EXPECT_LT(c, 128);
  auto back = SaveManager::ParseCloudText(text, nullptr);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->saveA.levelCoins[0], "é");
}

TEST_F(SaveTest, TheWornSkinDecidesWhetherASlotUsesThePlayerMaterial) {
  SaveGame& s = SaveManager::GetCurrentSave();
  s.equipedCosmetics = {10, 17, 0, 0};  // big ears take the skin; the bow tie does not
  EXPECT_TRUE(CosmeticsManager::DoSlotUsePlayerMaterial(0));
  EXPECT_FALSE(CosmeticsManager::DoSlotUsePlayerMaterial(1));
  // Slot 2 wears nothing, and 4 and -1 lie on either side of the four slots. All three answer
  // false, so callers may pass an index without checking it first.
  EXPECT_FALSE(CosmeticsManager::DoSlotUsePlayerMaterial(2));
  EXPECT_FALSE(CosmeticsManager::DoSlotUsePlayerMaterial(4));
  EXPECT_FALSE(CosmeticsManager::DoSlotUsePlayerMaterial(-1));
}

// ---- damaged or unusual files ------------------------------------------------------------------

TEST_F(SaveTest, ANegativeCountOrTimeOnDiskReadsAsZeroKeepsTheRestAndKeepsTheFileAsItWas) {
  // The label of each case is also the field name that the log line must give. The first value is
  // the smallest 32-bit number, which has no positive counterpart, so changing the sign could not
  // repair it.
  const std::pair<const char*, std::function<void(SaveFile&)>> cases[] = {
      {"saveA: coins", [](SaveFile& f) { f.saveA.coins = std::numeric_limits<std::int32_t>::min(); }},
      {"saveB: missionTokens", [](SaveFile& f) { f.saveB.missionTokens = -4; }},
      {"saveA: missionLife", [](SaveFile& f) { f.saveA.missionLife = -1; }},
      {"saveC: timestamp", [](SaveFile& f) { f.saveC.timestamp = -86400; }},
      {"saveA: bestTimes", [](SaveFile& f) { f.saveA.bestTimes[3] = -100; }},
      {"saveA: bestCoins", [](SaveFile& f) { f.saveA.bestCoins[1] = -7; }},
      {"playTime", [](SaveFile& f) { f.playTime = -60; }},
  };
  for (const auto& [field, damage] : cases) {
    SCOPED_TRACE(field);
    SaveManager::Reset();
    // Removes the copy kept by the case before, so that exactly one can be expected below.
    for (const auto& name : AsideFiles(data.path(), "data.json.damaged-")) std::filesystem::remove(data.path() / name);
    SaveFile onDisk;
    // Healthy progress next to the bad value. One negative number must be set to zero on its own
    // and not cost the player the whole record.
    onDisk.saveA.emptySave = false;
    onDisk.saveA.savedBears[5] = true;
    onDisk.saveA.bestTimes[5] = 4200;
    damage(onDisk);
    const std::string text = SaveManager::Scramble(onDisk.ToText());
    data.Write("data.json", text);
    LogCapture log;
    SaveManager::InitSave();
    const SaveFile& s = *SaveManager::save;
    EXPECT_TRUE(log.Contains(std::string("negative count or time (") + field + ")"));
    // An empty answer means that no field is negative any more, which covers the other fields as
    // well as the damaged one.
    EXPECT_EQ(SaveManager::FirstNegative(s), "");
    EXPECT_TRUE(s.saveA.savedBears[5]);  // the rest of the progress stays
    EXPECT_EQ(s.saveA.bestTimes[5], 4200);
    EXPECT_GE(s.saveA.coins, 0);
    // The file stays where it is (a kill now still finds it) and a copy is kept aside.
    EXPECT_EQ(FileText(), text);
    const auto aside = AsideFiles(data.path(), "data.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(data.Read(aside[0]), text);
  }
}

TEST_F(SaveTest, TrailingWhiteSpaceAfterASaveIsNoDamage) {
  SaveFile onDisk;
  onDisk.saveB.coins = 31;
  for (const std::string& tail : {std::string("\n"), std::string("\r\n"), std::string(" \t\n\n")}) {
    // Both accepted forms are tried, because the trailing space is met by the unscrambling in one
    // and by the JSON parser in the other.
    for (const std::string& body : {SaveManager::Scramble(onDisk.ToText()), onDisk.ToText()}) {
      SCOPED_TRACE(body.substr(0, 5) + " + " + std::to_string(tail.size()) + " white space");
      SaveManager::Reset();
      data.Write("data.json", body + tail);
      SaveManager::InitSave();
      // Coins at 31 prove that the record was read. A file taken for damaged would give a new slot
      // with 0 and leave a copy aside.
      EXPECT_EQ(SaveManager::save->saveB.coins, 31);
      EXPECT_TRUE(AsideFiles(data.path(), "data.json.damaged-").empty());
    }
  }
}

TEST_F(SaveTest, WhatIsNotAFileAtTheSavePathIsLoggedAndANewRecordStarts) {
  namespace fs = std::filesystem;
  const fs::path path = data.path() / "data.json";
  // Each label is the wording expected in the log. The link points to a folder that does not
  // exist, so it is there itself while its target is not.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"is a folder", [&] { fs::create_directory(path); }},
      {"is not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"is a link to nothing", [&] { fs::create_symlink(data.path() / "gone" / "data.json", path); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    SaveManager::Reset();
    // Clears what the previous case left at the path. For a link this removes the link itself and
    // not what it points to.
    fs::remove_all(path);
    make();
    LogCapture log;
    SaveManager::InitSave();  // a pipe would block a reader forever
    EXPECT_TRUE(SaveManager::GetCurrentSave().emptySave);
    EXPECT_TRUE(log.Contains(std::string("data.json ") + what + "; starting from a new record"));
  }
}

TEST_F(SaveTest, ALinkAtTheSavePathIsFollowedForReadingAndWritingAndStaysALink) {
  namespace fs = std::filesystem;
  const fs::path real = data.path() / "synced" / "tumblewick-save.json";
  fs::create_directories(real.parent_path());
  SaveFile onDisk;
  onDisk.saveA.coins = 12;
  data.Write("synced/tumblewick-save.json", SaveManager::Scramble(onDisk.ToText()));
  // A relative target is resolved from the folder of the link and not from the working directory
  // of the process.
  fs::create_symlink(fs::path("synced") / "tumblewick-save.json", data.path() / "data.json");  // relative

  SaveManager::InitSave();
  EXPECT_EQ(SaveManager::GetCurrentSave().coins, 12);
  SaveManager::GetCurrentSave().coins = 13;
  SaveManager::SaveFileToDisk();
  // Renaming a new file onto the link's own path would replace the link with a regular file and
  // leave the real one with its old 12 coins. The write has to resolve the link first.
  EXPECT_TRUE(fs::is_symlink(data.path() / "data.json"));
  EXPECT_EQ(SaveFile::FromText(*SaveManager::Unscramble(data.Read("synced/tumblewick-save.json")), nullptr)->saveA.coins, 13);
  // The temporary of the replace lives beside the real file and is gone afterwards.
  for (const auto& e : fs::directory_iterator(real.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
}

TEST_F(SaveTest, TemporariesOfAWriteThatWasKilledAreClearedAtStart) {
  namespace fs = std::filesystem;
  // The name of a temporary carries the process id of its writer and a counter. The cleanup can
  // tell from it whether the writer may still be at work.
  const auto temp = [&](long pid, int n) { return data.path() / (".data.json.tmp-" + std::to_string(pid) + "-" + std::to_string(n)); };
  const pid_t gone = [] {  // a process that has ended and been reaped
    const pid_t child = ::fork();
    // Leaves the child at once, without running the exit handlers or flushing the buffers it
    // inherited from the test process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  data.Write(temp(gone, 0).filename().string(), std::string(1000, 'x'));
  data.Write(temp(gone, 1).filename().string(), "half a record");
  // Process 1 exists as long as the system runs, so it serves as a live writer. A live id protects
  // a new file but not one three hours old, since ids are reused and the writer may be long gone.
  data.Write(temp(1, 0).filename().string(), "a live writer's, just begun");
  data.Write(temp(1, 1).filename().string(), "a live pid's, but hours old");
  fs::last_write_time(temp(1, 1), fs::file_time_type::clock::now() - std::chrono::hours(3));
  // Has no leading dot and no process id, so it does not match the pattern and must survive.
  data.Write("data.json.tmp-notours", "not a temporary of ours");

  LogCapture log;
  SaveManager::InitSave();
  EXPECT_FALSE(fs::exists(temp(gone, 0)));
  EXPECT_FALSE(fs::exists(temp(gone, 1)));
  EXPECT_FALSE(fs::exists(temp(1, 1)));
  EXPECT_TRUE(fs::exists(temp(1, 0)));
  EXPECT_TRUE(fs::exists(data.path() / "data.json.tmp-notours"));
  // Two files of the ended process and the old one of process 1 make three.
  EXPECT_TRUE(log.Contains("removed 3 temporary file(s)"));
}

TEST_F(SaveTest, AMigrationWhoseWriteFailsLeavesTheOldFileAtItsPlace) {
  eng::Prefs::SetInt("tutorial", 2);
  eng::Prefs::SetInt("money", 250);
  SaveFile earlier;
  earlier.saveA.coins = 5;
  const std::string earlierText = SaveManager::Scramble(earlier.ToText());
  data.Write("data.json", earlierText);
  // Writes of more than a few bytes fail (as a full disk or a kill would stop them); renames
  // and links still work.
  struct rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past the size limit raises this signal, which by default ends the process. When it is
  // ignored the write fails with an error that the save code can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = before;
  // Lowers the soft limit and leaves the hard one, so the old value can be put back. The limit
  // holds for the whole process, so it is in force for the call to InitSave alone.
  tiny.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  SaveManager::InitSave();
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(FileText(), earlierText);  // the record at the path is the old one
  // With the migration not stored, the game goes on with the record of the file and not with the
  // 250 coins from the preferences.
  EXPECT_EQ(SaveManager::save->saveA.coins, 5);
  // Setting the old file aside before the new one is written would leave no save at the path after
  // a failure. The order must be write first, then replace.
  EXPECT_TRUE(AsideFiles(data.path(), "data.json.replaced-").empty());
  EXPECT_TRUE(eng::Prefs::HasKey("tutorial"));  // migrated again next start

  SaveManager::Reset();
  // The limit is lifted and the key is still there, so this start repeats the migration. Now it
  // succeeds and the earlier file is kept aside.
  SaveManager::InitSave();
  EXPECT_EQ(SaveManager::save->saveA.coins, 250);
  ASSERT_EQ(AsideFiles(data.path(), "data.json.replaced-").size(), 1u);
  EXPECT_EQ(data.Read(AsideFiles(data.path(), "data.json.replaced-")[0]), earlierText);
}
