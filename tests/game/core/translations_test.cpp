// Translations: resource parsing, the English fallback, the stored language.
#include "engine/platform/prefs.h"
#include "engine/platform/utf8.h"
#include "game/core/language_manager.h"
#include "support/fixture.h"

using Language = LanguageManager::Language;
using twk::test::RuntimeTest;

// Feeds small tab-separated resources to LanguageManager and checks what its lookups then return.
// A test writes the resources, picks a language through SetLanguage or the stored "lang"
// preference, and reads texts back with GetText. The manager's state is static and outlives a
// test, so it is reset on both sides of each fixture test; otherwise texts loaded by one test
// would answer in the next. The name mappings at the end need no resources and run without the
// fixture.
class TranslationsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LanguageManager::Reset();
  }
  void TearDown() override {
    LanguageManager::Reset();
    RuntimeTest::TearDown();
  }
  // French over an English fallback, from these two resources.
  void UseFrench(const std::string& english, const std::string& french) {
    assets.Write("Languages/english", english);
    assets.Write("Languages/french", french);
    // Comes after both writes, because the texts have to be in place when the language is loaded.
    LanguageManager::SetLanguage(Language::French);
  }
};

TEST_F(TranslationsTest, FrenchFallsBackToEnglishPerKeyAndAMissingKeyReadsAsItself) {
  UseFrench("ui_freed\tFreed\nui_coins\tCoins\n", "ui_coins\tPièces\n");
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Pièces");
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Freed");
  EXPECT_EQ(LanguageManager::GetText("ui_nowhere"), "ui_nowhere");
  // Choosing a language also stores it, under the lower-case name that the resource path uses.
  EXPECT_EQ(eng::Prefs::GetString("lang"), "french");
  EXPECT_EQ(LanguageManager::GetCurrentLanguage(), Language::French);
}

TEST_F(TranslationsTest, LinesAreKeptOnlyWithAKeyOfThreeAndATextAndTheFirstOneWins) {
  assets.Write("Languages/english",
               "ab\tshort key\n"
               "abc\tthree\n"
               "empty\t\n"
               "no tab here\n"
               "\n"
               "two\tfirst//second\n"
               "abc\tlater duplicate\n");
  LanguageManager::SetLanguage(Language::English);
  // Two characters are too short for a key, so the lookup gives the key back, while "abc" just
  // reaches the minimum of three.
  EXPECT_EQ(LanguageManager::GetText("ab"), "ab");
  EXPECT_EQ(LanguageManager::GetText("abc"), "three");
  // A key with nothing after its tab counts as absent, so the key itself is shown and not a blank.
  EXPECT_EQ(LanguageManager::GetText("empty"), "empty");
  // A double slash in the resource stands for a line break in the text.
  EXPECT_EQ(LanguageManager::GetText("two"), "first\nsecond");
}

TEST_F(TranslationsTest, DuplicateKeysKeepTheFirstLineInTheFallbackToo) {
  UseFrench("ui_freed\tFreed\nui_freed\tLiberated\n", "ui_other\tAutre\n");
  // The French resource lacks this key, so the answer comes from the English one, where "Freed"
  // stands before "Liberated".
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Freed");
}

TEST_F(TranslationsTest, CrlfFilesGiveTheirTextsAndAnEmptyCrlfTextLeavesTheFallback) {
  UseFrench("ui_freed\tFreed\r\nui_coins\tCoins\r\n", "ui_freed\t\r\nui_coins\tPièces\r\n");
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Pièces");
  // If the carriage return counted as text, this would read "\r" and hide the English "Freed".
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Freed");
}

TEST_F(TranslationsTest, AFileWithInvalidUtf8IsLoggedOnceAndItsBadBytesShowAsReplacements) {
  twk::test::LogCapture log;
  // A lone continuation byte, a cut-off sequence, an overlong slash and a surrogate.
  UseFrench("ui_coins\tCoins\n", "ui_coins\tPi\x80" "ces\nui_freed\tLib\xC3\nui_slash\t\xC0\xAF\nui_sur\t\xED\xA0\x80\n");
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("not valid UTF-8") != std::string::npos ? 1 : 0;
  // Four lines of the resource hold bad bytes, yet the whole file is reported once.
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains("Languages/french"));
  // EF BF BD is U+FFFD in UTF-8. The literal is split because a hex escape takes in all hex digits
  // that follow it, and c and e are hex digits.
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Pi\xEF\xBF\xBD" "ces");
  EXPECT_EQ(LanguageManager::GetText("ui_freed"), "Lib\xEF\xBF\xBD");
  EXPECT_EQ(LanguageManager::GetText("ui_slash"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // Each bad byte gets its own replacement: three here, two for the overlong slash.
  EXPECT_EQ(LanguageManager::GetText("ui_sur"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(eng::FirstInvalidUtf8("Pièces ✓ 𝄞"), std::string::npos);  // valid text is left alone
}

TEST_F(TranslationsTest, InitLoadsTheStoredLanguageOnceAndUnknownNamesLoadEnglish) {
  assets.Write("Languages/english", "ui_coins\tCoins\n");
  assets.Write("Languages/french", "ui_coins\tPièces\n");
  for (const char* stored : {"French", "klingon"}) {
    // Without this reset the second round would still see the language loaded by the first, since
    // Init does not load twice.
    LanguageManager::Reset();
    eng::Prefs::SetString("lang", stored);
    LanguageManager::Init();
    EXPECT_EQ(LanguageManager::GetCurrentLanguage(), Language::English) << stored;
    EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Coins") << stored;
  }
  LanguageManager::Reset();
  eng::Prefs::SetString("lang", "french");
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Pièces");  // GetText initialises first
  eng::Prefs::SetString("lang", "english");
  LanguageManager::Init();  // already loaded: no reload
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "Pièces");
}

TEST_F(TranslationsTest, AMissingResourceLeavesKeysAsThemselves) {
  LanguageManager::SetLanguage(Language::German);
  EXPECT_EQ(LanguageManager::GetText("ui_coins"), "ui_coins");
}

TEST(LanguageNames, FileNativeAndDeviceMappings) {
  EXPECT_EQ(LanguageManager::FindLanguage("turkish"), Language::Turkish);
  // The match is case-sensitive, so "Turkish" is an unknown name and gives English.
  EXPECT_EQ(LanguageManager::FindLanguage("Turkish"), Language::English);
  EXPECT_EQ(LanguageManager::GetNameString(Language::Greek), "greek");
  EXPECT_EQ(LanguageManager::GetNameString(static_cast<Language>(12)), "english");
  EXPECT_EQ(LanguageManager::GetLocalizedName(Language::French), "Français");
  EXPECT_EQ(LanguageManager::GetLocalizedName(Language::English), "English");
  // The fallback is the lower-case file name, not the native "English" that the proper value gives
  // just above.
  EXPECT_EQ(LanguageManager::GetLocalizedName(static_cast<Language>(-1)), "english");
  EXPECT_EQ(LanguageManager::GetFromDeviceLanguage("uk"), Language::English);
  EXPECT_EQ(LanguageManager::GetFromDeviceLanguage("es"), Language::Spanish);
  EXPECT_EQ(LanguageManager::GetFromDeviceLanguage("zh"), Language::English);
  EXPECT_EQ(LanguageManager::GetFromDeviceLanguage("nl"), Language::Dutch);
}
