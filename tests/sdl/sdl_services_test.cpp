/*
 * Checks the SDL side of the system services with plain inputs: locale lists built by hand, an
 * opener that only records addresses, and environment variables set per case. The language tests
 * cover the choice from the locale list and the fixed language given to the constructor. The
 * address test reads each answer as an error text, empty when there is nothing to report, and then
 * looks at what reached the opener. The store test changes HOME and XDG_DATA_HOME for the whole
 * process.
 */
#include "platform/sdl/sdl_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(SdlServices, LanguageFromTheFirstPreferredLocale) {
  struct Case {
    // The function gets a bare pointer with no length, so each list must end with an entry whose
    // language is null.
    std::vector<SDL_Locale> locales;
    engine::SystemLanguage expected;
  };
  const Case cases[] = {
      {{{"ja", "JP"}, {"en", "US"}, {nullptr, nullptr}}, engine::SystemLanguage::Japanese},
      {{{"ja", nullptr}, {nullptr, nullptr}}, engine::SystemLanguage::Japanese},
      {{{"en", "GB"}, {"ja", "JP"}, {nullptr, nullptr}}, engine::SystemLanguage::English},
      {{{"fr", "FR"}, {nullptr, nullptr}}, engine::SystemLanguage::English},
      {{{"jav", nullptr}, {nullptr, nullptr}}, engine::SystemLanguage::English},
      {{{nullptr, nullptr}}, engine::SystemLanguage::English},
  };
  // Only the first entry decides: en before ja gives English. "jav" guards against matching on the
  // first two letters alone.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::languageFromLocales(c.locales.data()), c.expected)
        << (c.locales[0].language ? c.locales[0].language : "(none)");
  }
  EXPECT_EQ(platform::languageFromLocales(nullptr), engine::SystemLanguage::English);
}

TEST(SdlServices, LanguageFlagWinsOverTheSystem) {
  platform::SdlSystemServices japanese(engine::SystemLanguage::Japanese);
  platform::SdlSystemServices english(engine::SystemLanguage::English);
  EXPECT_EQ(japanese.systemLanguage(), engine::SystemLanguage::Japanese);
  EXPECT_EQ(english.systemLanguage(), engine::SystemLanguage::English);
}

TEST(SdlServices, OnlyCheckedAddressesReachTheOpener) {
  std::vector<std::string> opened;
  int answer = 0;
  // The lambda holds both locals by reference, so changing answer later alters what the next call
  // returns.
  platform::SdlSystemServices services(engine::SystemLanguage::English, [&](const char* address) {
    opened.emplace_back(address);
    return answer;
  });
  EXPECT_EQ(services.openURL("https://example.com/a?b=c&d='e';$(f)"), "");
  // An empty address gives no error, yet the count of two below shows that it never reaches the
  // opener.
  EXPECT_EQ(services.openURL(""), "");
  EXPECT_EQ(services.openURL("https://example.com/\nsecond"),
            "the address has a control character or a space");
  EXPECT_EQ(services.openURL("-h"), "only https: and mailto: addresses are opened");
  EXPECT_EQ(services.openURL("file:///etc/passwd"), "only https: and mailto: addresses are opened");
  answer = -1;
  // The opener records the address before it answers -1, so a failed opening still counts in
  // opened.
  EXPECT_NE(services.openURL("mailto:someone@example.com").find("the system could not open it"),
            std::string::npos);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.com/a?b=c&d='e';$(f)");
  EXPECT_EQ(opened[1], "mailto:someone@example.com");
}

// XDG_DATA_HOME names the folder when it is an absolute path; unset, empty or relative it is
// ignored and the folder is under HOME (an empty one put the saved game in /Merivane/).
TEST(SdlServices, StoreLivesInTheUsersPreferenceFolder) {
  const std::string home = ::testing::TempDir() + "sdl_services_home";
  const std::string data = ::testing::TempDir() + "sdl_services_data";
  const struct {
    const char* dataHome;  // null: unset
    std::string folder;
  } cases[] = {
      {data.c_str(), data + "/Merivane/"},
      {nullptr, home + "/.local/share/Merivane/"},
      {"", home + "/.local/share/Merivane/"},
      {"relative/data", home + "/.local/share/Merivane/"},
  };
  const char* oldHome = std::getenv("HOME");
  // A copy is needed because setenv may invalidate the pointer that getenv returned.
  const std::string keptHome = oldHome != nullptr ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    if (c.dataHome != nullptr) {
      ::setenv("XDG_DATA_HOME", c.dataHome, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    std::string error;
    auto path = platform::preferenceStorePath(error);
    ASSERT_TRUE(path.has_value()) << error;
    EXPECT_EQ(*path, c.folder + "store.json") << (c.dataHome ? c.dataHome : "unset");
    EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.folder;
    // Null is turned into "unset" so that an unset variable and an empty one stay distinct in the
    // comparison.
    const char* after = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(after == nullptr ? "unset" : std::string(after),
              c.dataHome == nullptr ? "unset" : std::string(c.dataHome))
        << "the environment is left as it was";
  }
  std::filesystem::remove_all("relative");
  ::setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
