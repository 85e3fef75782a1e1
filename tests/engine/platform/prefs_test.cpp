/*
 * Checks the stored preferences through both the API and the raw prefs.json in the scratch folder.
 * Each test points the data folder there and reloads, changes values, then compares what the
 * getters return with what is on disk. The preferences are static state that outlives a test,
 * which is why Reload is used both to start clean and to prove that a value really comes from the
 * file. Damaged files, failed writes, a killed process and a change of folder are covered as well.
 */
#include "engine/platform/prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "platform_fixture.h"

namespace {
using namespace twk_test;
using nlohmann::json;

class PrefsTest : public PlatformTest {
 protected:
  void SetUp() override {
    // The base goes first because it creates dir_. Reload then drops the values that an earlier
    // test left in memory.
    PlatformTest::SetUp();
    eng::DataFolder::Set(dir_.string());
    eng::Prefs::Reload();
  }
  void TearDown() override {
    // The data folder is moved away before the base deletes the scratch folder.
    eng::DataFolder::Set("");
    eng::Clock::ClearFake();
    PlatformTest::TearDown();
  }
  json OnDisk() const { return json::parse(Slurp(dir_ / "prefs.json")); }
};

TEST_F(PrefsTest, ValuesPersistAtOnceWithTheirJsonTypes) {
  eng::Prefs::SetInt("started", 1);
  eng::Prefs::SetInt("neg", -7);
  eng::Prefs::SetFloat("volume", 0.1f);
  eng::Prefs::SetFloat("whole", 2.0f);
  eng::Prefs::SetString("lang", "french");
  eng::Prefs::SetString("odd", "quote \" and \xc3\xa9");

  const json disk = OnDisk();  // written without an explicit Save
  ASSERT_TRUE(disk.is_object());
  EXPECT_TRUE(disk["started"].is_number_integer());
  EXPECT_TRUE(disk["volume"].is_number_float());
  EXPECT_TRUE(disk["whole"].is_number_float());  // 2.0f stays a float, not the integer 2
  EXPECT_TRUE(disk["lang"].is_string());
  // The comma proves that the number ends there: 0.1f widened to double would print as
  // 0.10000000149011612, which contains "0.1" but not "0.1,". A comma follows because "volume" is
  // not the last key.
  EXPECT_NE(Slurp(dir_ / "prefs.json").find("0.1,"), std::string::npos);

  eng::Prefs::Reload();
  EXPECT_EQ(eng::Prefs::GetInt("started", 0), 1);
  EXPECT_EQ(eng::Prefs::GetInt("neg", 0), -7);
  EXPECT_EQ(eng::Prefs::GetFloat("volume", 0), 0.1f);
  EXPECT_EQ(eng::Prefs::GetFloat("whole", 0), 2.0f);
  EXPECT_EQ(eng::Prefs::GetString("lang", ""), "french");
  EXPECT_EQ(eng::Prefs::GetString("odd", ""), "quote \" and \xc3\xa9");
  // No temporary or backup file may be left beside prefs.json after the writes.
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, SurvivesTheProcessBeingKilledRightAfterASet) {
  // The child inherits the data folder set in SetUp. SIGKILL cannot be caught, so no destructor,
  // exit handler or buffered flush runs in it: the value survives only if SetInt had already
  // handed it to the system. The signal also keeps the child from running on into the parent's
  // checks.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::Prefs::SetInt("musicVolume", 42);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The child changed its own copy of the memory, so the parent has to read the file again to see
  // 42.
  eng::Prefs::Reload();
  EXPECT_EQ(eng::Prefs::GetInt("musicVolume", 0), 42);
}

TEST_F(PrefsTest, ReadingAcrossTypes) {
  eng::Prefs::SetInt("i", 3);
  eng::Prefs::SetFloat("f", 2.5f);
  eng::Prefs::SetString("s", "7");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults used: -1, -1.5, "none".
  const Case cases[] = {
      {"i", 3, 3.0f, "none"},      // an int reads as a float, never as a string
      {"f", -1, 2.5f, "none"},     // a float is not silently truncated to an int
      {"s", -1, -1.5f, "7"},       // a string is never parsed as a number
      {"missing", -1, -1.5f, "none"},
  };
  // The defaults differ from every stored value, so a returned default shows plainly that the type
  // was refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(eng::Prefs::GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(eng::Prefs::GetString(c.key, "none"), c.asString);
  }
  // Setting a key of another type replaces its type.
  eng::Prefs::SetString("i", "now text");
  // The old 3 must be gone: had the integer been kept beside the text, this would still return 3.
  EXPECT_EQ(eng::Prefs::GetInt("i", -1), -1);
  EXPECT_TRUE(OnDisk()["i"].is_string());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  eng::Prefs::SetInt("a", 1);
  eng::Prefs::SetInt("b", 2);
  EXPECT_TRUE(eng::Prefs::HasKey("a"));
  eng::Prefs::DeleteKey("a");
  // Deleting an unknown key must leave the other entries alone, which the exact comparison with
  // {"b": 2} confirms.
  eng::Prefs::DeleteKey("never there");
  EXPECT_FALSE(eng::Prefs::HasKey("a"));
  EXPECT_EQ(OnDisk(), json({{"b", 2}}));
  eng::Prefs::Reload();
  EXPECT_FALSE(eng::Prefs::HasKey("a"));
  EXPECT_TRUE(eng::Prefs::HasKey("b"));
  eng::Prefs::DeleteAll();
  EXPECT_FALSE(eng::Prefs::HasKey("b"));
  EXPECT_EQ(OnDisk(), json::object());
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndTheFileStaysValid) {
  eng::Prefs::SetFloat("x", 1.0f);
  eng::Prefs::SetFloat("x", std::numeric_limits<float>::quiet_NaN());
  eng::Prefs::SetFloat("y", std::numeric_limits<float>::infinity());
  // JSON has no notation for NaN or infinity. The refused NaN leaves the earlier 1.0 in place, and
  // the refused infinity does not create "y" at all.
  EXPECT_EQ(OnDisk(), json({{"x", 1.0}}));
  EXPECT_FALSE(eng::Prefs::HasKey("y"));
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndReadAsEmpty) {
  const char* cases[] = {
      "",
      "not json {",
      "{\"lang\": \"french\",",                // cut short
      "[1, 2, 3]",                             // not an object
      "\"a string\"",
      "{\"lang\": \"french\", \"music\": true}",  // a value of no stored type
      "{\"lang\": \"french\", \"nested\": {\"a\": 1}}",
      "{\"lang\": \"french\", \"n\": null}",
      "{\"lang\": \"french\", \"big\": 4294967296}",  // no 32-bit int
      "{\"lang\": \"french\", \"list\": [1]}",
  };
  // A fixed clock makes the time stamp in the name of the damaged copy predictable.
  eng::Clock::SetFake(1704164645);
  const fs::path prefs = dir_ / "prefs.json";
  const std::string firstCopy = prefs.string() + ".damaged-20240102-030405";
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The clock stands still, so a copy left by the previous case would already hold this name and
    // push the new one to a "-2" suffix.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Spit(prefs, text);
    CapturedLog().clear();
    eng::Prefs::Reload();
    // Several cases hold a readable "lang" beside one bad entry. It must not be found either: one
    // bad entry rejects the whole file.
    EXPECT_FALSE(eng::Prefs::HasKey("lang"));
    EXPECT_EQ(eng::Prefs::GetString("lang", "english"), "english");
    EXPECT_EQ(eng::Prefs::GetInt("music", 1), 1);
    EXPECT_EQ(CountErrors(), 1);  // once, however often it is read
    EXPECT_EQ(Slurp(firstCopy), text);

    // The next change writes a fresh file; the damaged copy stays.
    eng::Prefs::SetInt("started", 1);
    // Nothing readable in the damaged file is carried over into the new one.
    EXPECT_EQ(OnDisk(), json({{"started", 1}}));
    EXPECT_EQ(Slurp(firstCopy), text);
  }
  // A second damaged file does not replace the first copy.
  Spit(prefs, "again damaged");
  // The last case left its copy under the same stamp, so this one takes the next free name, ending
  // in "-2".
  eng::Prefs::Reload();
  EXPECT_EQ(Slurp(firstCopy + "-2"), "again damaged");
}

TEST_F(PrefsTest, FollowsAChangeOfDataFolder) {
  eng::Prefs::SetString("lang", "german");
  const fs::path other = dir_ / "other";
  Spit(other / "prefs.json", R"({"lang": "polish", "started": 1, "scale": 1})");
  eng::DataFolder::Set(other.string());
  // No Reload is called here: the change of folder alone must make the next read come from the
  // other file.
  EXPECT_EQ(eng::Prefs::GetString("lang", ""), "polish");
  // The file holds the integer 1, which also reads as a float.
  EXPECT_EQ(eng::Prefs::GetFloat("scale", 0), 1.0f);
  eng::Prefs::SetInt("started", 2);
  EXPECT_EQ(json::parse(Slurp(other / "prefs.json"))["started"], 2);
  // The write after the switch went to the new folder, so the old file still holds just its own
  // entry.
  EXPECT_EQ(json::parse(Slurp(dir_ / "prefs.json")), json({{"lang", "german"}}));
}

TEST_F(PrefsTest, SaveRetriesAFailedWrite) {
  // A folder in the way of prefs.json makes every write fail; the value is still held.
  fs::create_directories(dir_ / "prefs.json");
  eng::Prefs::Reload();
  eng::Prefs::SetInt("a", 5);
  EXPECT_EQ(eng::Prefs::GetInt("a", 0), 5);
  EXPECT_FALSE(eng::Prefs::Save());
  // remove can delete a folder only while it is empty, so the failed writes must not have left
  // anything inside it.
  fs::remove(dir_ / "prefs.json");
  // No value is set between the two saves: the held 5 has to be written by Save itself.
  EXPECT_TRUE(eng::Prefs::Save());
  EXPECT_EQ(OnDisk(), json({{"a", 5}}));
}

}  // namespace
