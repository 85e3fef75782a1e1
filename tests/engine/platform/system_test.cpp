/*
 * Checks the choice of system language, the names of languages and the opening of links. The
 * language tests drive the code through environment variables, which the base fixture restores.
 * Links are tested in two ways: headless, where accepted ones are recorded in a list, and for
 * real, with a small script taking the place of xdg-open and writing down what it receives.
 */
#include "engine/platform/system.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform_fixture.h"

namespace {
using namespace twk_test;

class SystemTest : public PlatformTest {
 protected:
  void TearDown() override {
    // The headless flag and the list of links are static, so they would otherwise leak into the
    // next test.
    eng::System::SetHeadless(false);
    eng::System::ClearOpenedLinks();
    PlatformTest::TearDown();
  }
};

TEST_F(SystemTest, SystemLanguageTakesTheFirstSetVariable) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // The search runs LANGUAGE, LC_ALL, LC_MESSAGES, LANG and stops at the first one that is not
  // empty. "POSIX" in LC_ALL therefore gives "en" although LANG says German. The code is the part
  // before "_", "." or "@" in lower case, and one that is not made of letters falls back to "en".
  const Case cases[] = {
      {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES", "it_IT", "fr"},
      {"", "de_DE.UTF-8", "es_ES", "it_IT", "de"},  // empty counts as unset
      {nullptr, nullptr, "es_ES@euro", "it_IT", "es"},
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
      {"nl:en_GB:en", nullptr, nullptr, "it_IT", "nl"},  // the first of a priority list
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, "POSIX", nullptr, "de_DE", "en"},
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "TR_tr", "tr"},
      {nullptr, nullptr, nullptr, "12_ab", "en"},
      {nullptr, nullptr, nullptr, "el_GR.UTF-8", "el"},
  };
  auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // All four are set or unset in every round, so nothing from the previous case or the machine's
    // own settings takes part.
    SetEnv("LANGUAGE", opt(c.language));
    SetEnv("LC_ALL", opt(c.lcAll));
    SetEnv("LC_MESSAGES", opt(c.lcMessages));
    SetEnv("LANG", opt(c.lang));
    EXPECT_EQ(eng::System::SystemLanguage(), c.expected);
  }
}

TEST_F(SystemTest, LanguageNames) {
  // Codes match in either case, and an unknown one gives "english". Greek is "el"; "gr" is the
  // country code and is not accepted for it.
  const std::pair<const char*, const char*> cases[] = {
      {"en", "english"}, {"fr", "french"},     {"es", "spanish"},   {"ru", "russian"},
      {"pt", "portuguese"}, {"nl", "dutch"},   {"it", "italian"},   {"pl", "polish"},
      {"de", "german"},  {"el", "greek"},      {"id", "indonesian"}, {"tr", "turkish"},
      {"FR", "french"},  {"ja", "english"},    {"", "english"},     {"gr", "english"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(eng::System::LanguageName(code), name) << code;
}

TEST_F(SystemTest, HeadlessLinksAreRecordedAndOnlyWebLinksAccepted) {
  eng::System::SetHeadless(true);
  // The scheme is compared without regard to case and must be followed by a host. Spaces and line
  // breaks are refused, and so is text that starts like a command-line option.
  const std::pair<std::string, bool> cases[] = {
      {"https://example.com/page?a=1&b=2", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"--help", false},
      {"http://", false},
      {"https://a b", false},
      {"https://example.com\n--version", false},
      {"", false},
      {"example.com", false},
  };
  std::vector<std::string> expected;
  for (const auto& [url, ok] : cases) {
    EXPECT_EQ(eng::System::OpenLink(url), ok) << url;
    if (ok) expected.push_back(url);
  }
  // Accepted links are recorded in order and exactly as given, without changing the upper-case
  // one.
  EXPECT_EQ(eng::System::OpenedLinks(), expected);
}

// With a stand-in xdg-open on PATH: the link reaches it as one argument, untouched by any
// shell, so a link cannot run a command.
TEST_F(SystemTest, LinkIsHandedToXdgOpenAsOneArgument) {
  const fs::path bin = dir_ / "bin";
  const fs::path out = dir_ / "args";
  // The script prints the number of arguments and then each one on its own line. It writes to a
  // .tmp file and renames it, so the wait below never finds half-written output.
  Spit(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() + ".tmp\"\nmv \"" +
                             out.string() + ".tmp\" \"" + out.string() + "\"\n");
  ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
  // The script's folder comes first so that it is found before a real xdg-open. The system folders
  // stay because the script needs mv.
  SetEnv("PATH", bin.string() + ":/usr/bin:/bin");
  // ${IFS} stands in for a space, which a link may not contain. If a shell expanded this text, the
  // file "pwned" would appear.
  const std::string url = "https://example.com/$(touch${IFS}" + (dir_ / "pwned").string() + ");`id`&x=1|;";
  ASSERT_TRUE(eng::System::OpenLink(url));
  // The launcher runs detached; wait for its output (never long in practice).
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The leading 1 is the argument count. After 500 waits of 10 ms without output, Slurp gives an
  // empty string and this check fails.
  EXPECT_EQ(Slurp(out), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_TRUE(eng::System::OpenedLinks().empty());
}

TEST_F(SystemTest, ProcessorCountIsPositive) { EXPECT_GE(eng::System::ProcessorCount(), 1); }

}  // namespace
