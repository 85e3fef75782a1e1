// The shipped translation resources: every key the game asks for, in every language of the table.
#include "engine/platform/resources.h"
#include "engine/platform/utf8.h"
#include "game/core/language_manager.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/progression/hub_manager.h"
#include "game/progression/mission_manager.h"
#include "support/fixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using Language = LanguageManager::Language;

namespace {
// Key to text of one resource, in the game's reading rules (first line of a key wins); every
// line the game would skip or read twice is a failure here.
std::map<std::string, std::string> TableOf(const std::string& resource) {
  std::map<std::string, std::string> table;
  auto text = eng::Assets::ReadText(resource);
  EXPECT_TRUE(text.has_value()) << resource;
  const std::string all = text.value_or("");
  EXPECT_EQ(eng::FirstInvalidUtf8(all), std::string::npos) << resource << " is not valid UTF-8";
  EXPECT_FALSE(all.starts_with("\xEF\xBB\xBF")) << resource << " starts with a byte-order mark";
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.empty() || line.back() != '\r') << resource << " has CRLF lines";
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
      EXPECT_TRUE(line.empty() || line.starts_with("#")) << resource << ": a line without a tab: " << line;
      continue;
    }
    EXPECT_GT(tab, 2u) << line;
    EXPECT_LT(tab + 1, line.size()) << line;
    EXPECT_TRUE(table.emplace(line.substr(0, tab), line.substr(tab + 1)).second)
        << resource << ": duplicate key " << line.substr(0, tab);
  }
  return table;
}

std::set<std::string> KeysOf(const std::string& resource) {
  std::set<std::string> keys;
  for (const auto& [key, text] : TableOf(resource)) keys.insert(key);
  return keys;
}

// What a translation must carry over unchanged: the sorted placeholders ({0}, {1}), the
// rich-text tags and the number of "//" line breaks.
std::string ShapeOf(const std::string& text) {
  static const std::regex token(R"(\{\d+\}|</?[A-Za-z][^<>]*>)");
  std::vector<std::string> parts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
    parts.push_back(it->str());
  std::sort(parts.begin(), parts.end());
  std::size_t breaks = 0;
  for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at + 2)) ++breaks;
  std::string shape = std::to_string(breaks) + " breaks";
  for (const auto& p : parts) shape += " " + p;
  return shape;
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
  EXPECT_EQ(files, LanguageManager::LanguageCount);
  LanguageManager::SetLanguage(Language::French);
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Libérés");
}

// Each of the twelve languages ships a real translation that the text drawing can use as it stands:
// its file exists, the placeholders, tags and line breaks of each English text survive (a lost {0}
// drops a number from the screen; a stray one prints "{1}"), and it is not an English copy (names
// and a few shared words stay the same, but not most of the file).
TEST_F(TranslationResourcesTest, EveryLanguageOfTheTableShipsACompleteFaithfulTranslation) {
  const auto english = TableOf("Languages/english");
  ASSERT_GT(english.size(), 100u);
  for (int i = 1; i < LanguageManager::LanguageCount; ++i) {
    const auto language = static_cast<Language>(i);
    const std::string name = LanguageManager::GetNameString(language);
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(std::string(TWK_DEFAULT_ASSETS_DIR) + "/Languages/" + name));
    const auto table = TableOf("Languages/" + name);
    std::size_t unchanged = 0;
    for (const auto& [key, text] : english) {
      auto it = table.find(key);
      if (it == table.end()) continue;  // reported by the key test above
      EXPECT_EQ(ShapeOf(it->second), ShapeOf(text)) << key << ": \"" << it->second << "\"";
      if (it->second == text) ++unchanged;
    }
    EXPECT_LT(unchanged * 4, english.size()) << unchanged << " of " << english.size() << " texts are the English ones";

    LanguageManager::SetLanguage(language);
    EXPECT_EQ(LanguageManager::GetCurrentLanguage(), language);
    EXPECT_NE(LanguageManager::GetText("ui_language"), "Language") << "the file is not the one loaded";
  }
}
