// The shipped translation resources: every key the game asks for, French complete.
#include "engine/platform/resources.h"
#include "game/core/language_manager.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"
#include "support/fixture.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <sstream>

using Language = LanguageManager::Language;

namespace {
std::set<std::string> KeysOf(const std::string& resource) {
  std::set<std::string> keys;
  auto text = eng::Assets::ReadText(resource);
  EXPECT_TRUE(text.has_value()) << resource;
  std::istringstream in(text.value_or(""));
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.empty() || line.back() != '\r') << resource << " has CRLF lines";
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    EXPECT_GT(tab, 2u) << line;
    EXPECT_LT(tab + 1, line.size()) << line;
    EXPECT_TRUE(keys.insert(line.substr(0, tab)).second) << "duplicate key " << line;
  }
  return keys;
}
}  // namespace

class TranslationResourcesTest : public twk::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    LanguageManager::Reset();
  }
  void TearDown() override {
    LanguageManager::Reset();
    RuntimeTest::TearDown();
  }
};

TEST_F(TranslationResourcesTest, EnglishNamesEveryItemBearMissionAndUnlock) {
  LanguageManager::SetLanguage(Language::English);
  std::vector<std::string> keys = {"ui_unlock", "ui_arcade_world", "ui_hive", "ui_level2", "ui_level3", "ui_level4",
                                   "loading_1", "loading_2", "loading_3", "loading_4", "time_format"};
  for (int id = 1; id <= CosmeticsManager::ItemCount; ++id) keys.push_back(fmt::format("cosmetic_{:03}", id));
  for (const auto& bear : HubManager::bearsData) keys.push_back(bear.GetNameKey());
  for (const auto& m : MissionManager::missions) keys.push_back(m.display);
  for (const auto& k : keys) EXPECT_NE(LanguageManager::GetText(k), k) << k;
}

// Every language file that ships holds exactly the English keys: a missing key would show the
// English text, a stray one is a typo.
TEST_F(TranslationResourcesTest, EveryShippedLanguageFileHoldsEveryEnglishKey) {
  const auto english = KeysOf("Languages/english");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TWK_DEFAULT_ASSETS_DIR) + "/Languages")) {
    const std::string name = entry.path().filename().string();
    ++files;
    EXPECT_EQ(LanguageManager::GetNameString(LanguageManager::FindLanguage(name)), name)
        << name << " is not a language of the game";
    const auto keys = KeysOf("Languages/" + name);
    for (const auto& k : english) EXPECT_TRUE(keys.contains(k)) << k << " missing in " << name;
    for (const auto& k : keys) EXPECT_TRUE(english.contains(k)) << k << " in " << name << " but not in english";
  }
  EXPECT_GE(files, 2);
  LanguageManager::SetLanguage(Language::French);
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Libérés");
}
