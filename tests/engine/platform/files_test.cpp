/*
 * Exercises file writing, reading, moving aside and the choice of the data folder on real files in
 * the fixture's scratch folder. The tests look at the disk afterwards as well as at the return
 * values, and some count the errors logged by failing calls. The data folder and the clock are set
 * through static calls, so they would carry over from test to test if TearDown left them alone.
 */
#include "engine/platform/files.h"

#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "engine/platform/clock.h"
#include "platform_fixture.h"

namespace {
using namespace twk_test;

class FilesTest : public PlatformTest {
 protected:
  void TearDown() override {
    eng::DataFolder::Set("");
    eng::Clock::ClearFake();
    PlatformTest::TearDown();
  }
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporary) {
  const fs::path target = dir_ / "data.json";
  ASSERT_TRUE(eng::WriteFileAtomic(target.string(), "first"));
  EXPECT_EQ(Slurp(target), "first");
  // The length is given because the text holds a zero byte; built from the bare literal, the
  // string would end after "se".
  ASSERT_TRUE(eng::WriteFileAtomic(target.string(), std::string("se\0cond", 7)));
  EXPECT_EQ(Slurp(target), std::string("se\0cond", 7));
  ASSERT_TRUE(eng::WriteFileAtomic(target.string(), ""));
  EXPECT_EQ(Slurp(target), "");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"data.json"});
  EXPECT_EQ(eng::ReadFile(target.string()), std::optional<std::string>(""));
}

// Each case sets up a target the write cannot replace, and checks that what was there
// stays as it was, that no temporary is left and that the failure is logged.
TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldContent) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> setUp;  // returns the target
    std::function<void(const fs::path&)> check;
  };
  const Case cases[] = {
      {"target is a folder",
       [](const fs::path& d) {
         Spit(d / "data.json" / "inside", "kept");
         return d / "data.json";
       },
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_directory(d / "data.json"));
         EXPECT_EQ(Slurp(d / "data.json" / "inside"), "kept");
         EXPECT_EQ(Names(d), std::vector<std::string>{"data.json"});
       }},
      {"folder missing",
       [](const fs::path& d) { return d / "missing" / "data.json"; },
       [](const fs::path& d) { EXPECT_TRUE(Names(d).empty()); }},
      {"disk full while writing",
       [](const fs::path& d) {
         Spit(d / "data.json", "old content");
         // A file size limit makes the write fail part-way, as a full disk does (and
         // unlike permissions, it also binds root).
         signal(SIGXFSZ, SIG_IGN);
         // Only the soft limit drops to 8 bytes, well below the 31 to be written; the unlimited
         // hard limit lets check raise it again. The old content is 11 bytes, so it has to be
         // written before this. With the signal ignored, the write returns an error instead of
         // ending the process.
         rlimit lim{8, RLIM_INFINITY};
         EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
         return d / "data.json";
       },
       [](const fs::path& d) {
         // The limit holds for the whole process, so left in place it would also fail later writes
         // that have nothing to do with this case.
         rlimit lim{RLIM_INFINITY, RLIM_INFINITY};
         EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
         signal(SIGXFSZ, SIG_DFL);
         EXPECT_EQ(Slurp(d / "data.json"), "old content");
         EXPECT_EQ(Names(d), std::vector<std::string>{"data.json"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path d = dir_ / c.name;
    fs::create_directories(d);
    // The one error expected below must come from this case, so entries of the previous case are
    // dropped.
    CapturedLog().clear();
    const fs::path target = c.setUp(d);
    EXPECT_FALSE(eng::WriteFileAtomic(target.string(), "new content that is long enough"));
    c.check(d);
    EXPECT_EQ(CountErrors(), 1);
  }
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierCopy) {
  // The fixed time puts all three moves in the same second, so they compete for one name and the
  // later ones need -2 and -3.
  eng::Clock::SetFake(1704164645);  // 2024-01-02 03:04:05 local
  const fs::path target = dir_ / "data.json";
  const std::string stem = (dir_ / "data.json.damaged-20240102-030405").string();
  const std::vector<std::string> expected = {stem, stem + "-2", stem + "-3"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Spit(target, "copy " + std::to_string(i));
    EXPECT_EQ(eng::MoveAside(target.string(), "damaged"), expected[i]);
    EXPECT_FALSE(fs::exists(target));
  }
  // Read only after the last move, so an earlier copy that was overwritten would show the wrong
  // number.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Slurp(expected[i]), "copy " + std::to_string(i));
  }
  // The last move left no target behind, so there is nothing to move: no name comes back and one
  // error is logged.
  EXPECT_EQ(eng::MoveAside(target.string(), "damaged"), std::nullopt);
  EXPECT_EQ(CountErrors(), 1);
}

TEST_F(FilesTest, DataFolderFollowsOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::string override;
    fs::path expected;  // relative to the scratch folder
  };
  const Case cases[] = {
      {"xdg", (dir_ / "xdg").string(), "", "xdg/tumblewick"},
      {"xdg empty", "", "", "home/.local/share/tumblewick"},
      {"xdg unset", std::nullopt, "", "home/.local/share/tumblewick"},
      {"xdg relative is ignored", "relative/xdg", "", "home/.local/share/tumblewick"},
      {"--data-dir wins", (dir_ / "xdg").string(), (dir_ / "chosen" / "deep").string(), "chosen/deep"},
  };
  // HOME points into the scratch folder, so the fallback cases create nothing in the real one.
  SetEnv("HOME", (dir_ / "home").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnv("XDG_DATA_HOME", c.xdg);
    eng::DataFolder::Set(c.override);
    const std::string folder = eng::DataFolder::Get();
    EXPECT_EQ(fs::path(folder), dir_ / c.expected);
    EXPECT_TRUE(fs::is_directory(folder));  // created with its parents
    EXPECT_EQ(fs::path(eng::DataFolder::PathOf("prefs.json")), dir_ / c.expected / "prefs.json");
    // Three cases expect the same home folder; removing it makes each prove that Get creates it.
    fs::remove_all(dir_ / c.expected);
  }
}

TEST_F(FilesTest, ReadExistsAndDelete) {
  const fs::path f = dir_ / "a.txt";
  EXPECT_EQ(eng::ReadFile(f.string()), std::nullopt);
  EXPECT_FALSE(eng::FileExists(f.string()));
  EXPECT_TRUE(eng::DeleteFile(f.string()));  // nothing to delete is not a failure
  Spit(f, "text");
  EXPECT_TRUE(eng::FileExists(f.string()));
  EXPECT_EQ(eng::ReadFile(f.string()), std::optional<std::string>("text"));
  EXPECT_TRUE(eng::DeleteFile(f.string()));
  EXPECT_FALSE(fs::exists(f));
  // A folder is not a file.
  EXPECT_FALSE(eng::FileExists(dir_.string()));
  EXPECT_EQ(eng::ReadFile(dir_.string()), std::nullopt);
}

}  // namespace
