/*
 * Checks how asset paths are resolved, listed and read below a root folder, and that PNG files
 * survive a round trip. SetUp builds a small assets folder with a file named secret beside it,
 * then makes that folder the root. A path that climbs out therefore points at something real, and
 * its refusal cannot be mistaken for a missing file.
 */
#include "engine/platform/resources.h"

#include "platform_fixture.h"

namespace {
using namespace twk_test;

class AssetsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Spit(dir_ / "assets" / "Languages" / "english", "key\ttext\n");
    Spit(dir_ / "assets" / "a..b" / "c", "dots in a name");
    Spit(dir_ / "secret", "outside the assets");
    eng::Assets::SetRoot((dir_ / "assets").string());
  }
  void TearDown() override {
    eng::Assets::SetRoot("");
    PlatformTest::TearDown();
  }
};

TEST_F(AssetsTest, PathsFromDataCannotLeaveTheAssetsFolder) {
  struct Case {
    std::string path;
    bool accepted;
  };
  // "Languages/.." would end at the root itself and is still refused, so a parent step is rejected
  // wherever it leads. The last path gets an explicit length, 17 + 1 + 13 = 31, because otherwise
  // the string would stop at the NUL and look like an accepted path.
  const Case cases[] = {
      {"Languages/english", true},
      {"./Languages/english", true},
      {"Languages//english", true},
      {"a..b/c", true},  // ".." inside a name is no parent step
      {"../secret", false},
      {"..", false},
      {"Languages/../../secret", false},
      {"Languages/..", false},
      {(dir_ / "secret").string(), false},
      {"/etc/passwd", false},
      {std::string("Languages/english\0/../../secret", 31), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CapturedLog().clear();
    EXPECT_EQ(eng::Assets::ReadText(c.path).has_value(), c.accepted);
    EXPECT_EQ(eng::Assets::Exists(c.path), c.accepted);
    EXPECT_EQ(eng::Assets::Resolve(c.path).has_value(), c.accepted);
    // A refusal must be logged, and an accepted path must log no error.
    EXPECT_EQ(CountErrors() > 0, !c.accepted);
  }
  EXPECT_EQ(eng::Assets::ReadText("Languages/english"), std::optional<std::string>("key\ttext\n"));
  EXPECT_FALSE(eng::Assets::Exists("Languages/missing"));
}

TEST_F(AssetsTest, ListDirIsSortedAndEmptyWhenMissing) {
  Spit(dir_ / "assets" / "Languages" / "french", "");
  Spit(dir_ / "assets" / "Languages" / "dutch", "");
  EXPECT_EQ(eng::Assets::ListDir("Languages"), (std::vector<std::string>{"dutch", "english", "french"}));
  // Folders are listed too, and byte order puts "L" (76) before "a" (97).
  EXPECT_EQ(eng::Assets::ListDir(""), (std::vector<std::string>{"Languages", "a..b"}));
  EXPECT_TRUE(eng::Assets::ListDir("nothing").empty());
  // The parent folder does have entries, so the empty result comes from the refusal.
  EXPECT_TRUE(eng::Assets::ListDir("..").empty());
}

TEST_F(AssetsTest, PngWrittenIsReadBackExactly) {
  // 3x2, top row first, with distinct alpha so a flip or channel swap shows.
  const std::vector<std::uint8_t> rgba = {
      255, 0, 0, 255,   0, 255, 0, 128,   0, 0, 255, 0,
      10, 20, 30, 40,   50, 60, 70, 80,   90, 100, 110, 120,
  };
  // 3 x 2 pixels of 4 bytes are the 24 bytes given. The blue pixel with alpha 0 must keep its
  // colour, so multiplying by alpha on the way would show.
  ASSERT_TRUE(eng::WritePng((dir_ / "assets" / "pic.png").string(), 3, 2, rgba));
  const auto img = eng::Assets::LoadImage("pic.png");
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  EXPECT_EQ(img->rgba, rgba);

  // 3 x 3 would need 36 bytes. The mismatch must be found before a file is created.
  EXPECT_FALSE(eng::WritePng((dir_ / "bad.png").string(), 3, 3, rgba));  // size mismatch
  EXPECT_FALSE(fs::exists(dir_ / "bad.png"));
}

TEST_F(AssetsTest, UnreadableImagesGiveNothing) {
  Spit(dir_ / "assets" / "garbage.png", "this is no picture");
  Spit(dir_ / "assets" / "empty.png", "");
  for (const char* path : {"garbage.png", "empty.png", "missing.png", "../secret"}) {
    SCOPED_TRACE(path);
    CapturedLog().clear();
    EXPECT_FALSE(eng::Assets::LoadImage(path).has_value());
    EXPECT_GE(CountErrors(), 1);
  }
}

TEST_F(AssetsTest, RootDefaultsToTheBuiltInAssetsFolder) {
  // SetUp has pointed the root at the scratch folder, so this proves that the default comes back.
  eng::Assets::SetRoot("");
  EXPECT_EQ(eng::Assets::Root(), TWK_DEFAULT_ASSETS_DIR);
}

}  // namespace
