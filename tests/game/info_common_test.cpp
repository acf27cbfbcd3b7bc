// The info screen, its help panel and the contact address, over the real info scene.

#include "game/menus/info_common.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/audio/my_audio_play_manager.h"
#include "game/menus/menu_ui.h"
#include "tests/game/menus_test_support.h"

namespace {

using game::MyAudioPlayManager;
using menus_test::MenuWorld;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// The home screen first (it brings the audio manager), then the info screen from its button.
void openInfo(MenuWorld& t) {
  // A failed ASSERT in this helper returns from the helper only, and the calling test goes on.
  // Settings and sound changes a test needs at the start must be made before the info scene loads.
  t.startHome();
  t.click("HomeCanvas/InfoBtn");
  t.frames(1);
  ASSERT_TRUE(t.sceneLoaded("InfoScene"));
}

// Starts from the default, sound on, and goes off and on again, checking the flag, the label, its
// colour and the channel volumes together so that they can't drift apart.
TEST(Info, TheSoundSwitchGoesBothWays) {
  MenuWorld t;
  openInfo(t);
  MyAudioPlayManager* audio = MyAudioPlayManager::m_instance.get();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(t.text("InfoCanvas/SoundBtn/SeText"), "SOUND ON");
  EXPECT_EQ(t.textColor("InfoCanvas/SoundBtn/SeText"), kWhite);

  t.click("InfoCanvas/SoundBtn");
  EXPECT_FALSE(audio->bgmFlag);
  EXPECT_EQ(t.text("InfoCanvas/SoundBtn/SeText"), "SOUND OFF");
  EXPECT_EQ(t.textColor("InfoCanvas/SoundBtn/SeText"), kRed);
  EXPECT_EQ(audio->SEsource->volume(), 0.0f);

  // Toggle and look at the channels in the same frame, before the fade step touches them.
  t.world.findObject("InfoCommon")->getComponent<game::InfoCommon>()->onInfoBtn4();
  EXPECT_TRUE(audio->bgmFlag);
  EXPECT_EQ(t.text("InfoCanvas/SoundBtn/SeText"), "SOUND ON");
  EXPECT_EQ(t.textColor("InfoCanvas/SoundBtn/SeText"), kWhite);
  // Switching on gives each channel its own level back instead of one common value: 0.9 for the
  // two effect channels and 1.0 for the third music channel.
  EXPECT_FLOAT_EQ(audio->SEsource->volume(), 0.9f);
  EXPECT_FLOAT_EQ(audio->SE_menu_source->volume(), 0.9f);
  EXPECT_FLOAT_EQ(audio->BGMsource3->volume(), 1.0f);
}

TEST(Info, OpenedWhileSoundIsOffItShowsRedAtOnce) {
  MenuWorld t;
  t.startHome();
  // The audio manager exists only once the home screen has started, so it is switched off between
  // the two screens. The label must then come from the manager's state, as no click on this screen
  // has set it.
  MyAudioPlayManager::m_instance->volOnOffChange();
  t.click("HomeCanvas/InfoBtn");
  t.frames(1);
  EXPECT_EQ(t.text("InfoCanvas/SoundBtn/SeText"), "SOUND OFF");
  EXPECT_EQ(t.textColor("InfoCanvas/SoundBtn/SeText"), kRed);
}

TEST(Info, EachButtonOpensItsAddressAndCredits5And6OpenNothing) {
  struct Case {
    const char* button;
    const char* address;  // empty: nothing opens
  };
  const Case cases[] = {
      {"ContactBtn", "mailto:contact@example.com?subject=MerivaneAndroid&body="},
      {"AppsBtn", "https://store.example.com/developer/merivane-maker"},
      {"PrivacyBtn", "https://www.example.org/merivane/privacy"},
      {"MessengerBtn", "https://messenger.example.com/merivane-maker"},
      {"OtherGame1Btn", "https://store.example.com/apps/other-game-1"},
      {"OtherGame2Btn", "https://store.example.com/apps/other-game-2"},
      {"CreditsBtn1", "https://sounds-one.example.org/"},
      {"CreditsBtn2", "https://sounds-two.example.org/"},
      {"CreditsBtn3", "https://music-one.example.org/"},
      {"CreditsBtn4", "https://music-two.example.org/"},
      {"CreditsBtn5", ""},
      {"CreditsBtn6", ""},
  };
  for (const Case& c : cases) {
    // A new world for each button keeps the recorded list to what this one click opened, so it can
    // be compared whole.
    MenuWorld t;
    openInfo(t);
    t.click(std::string("InfoCanvas/") + c.button);
    // An empty address string ends at its first character, so the test on *c.address is false and
    // the expected list is empty.
    const std::vector<std::string> expected =
        *c.address ? std::vector<std::string>{c.address} : std::vector<std::string>{};
    EXPECT_EQ(t.services.openedAddresses(), expected) << c.button;
    EXPECT_TRUE(t.sceneLoaded("InfoScene")) << "the game stays where it is: " << c.button;
  }
}

// The setting is encoded before it is put in front of the fixed subject, with @ and + left as they
// are. For example, "a@x?cc=y&bcc=z" turns ?, = and & into %3F, %3D and %26, so the only real
// query is the one the code adds. A missing or empty setting gives an empty address.
TEST(Info, TheContactAddressIsBuiltFromTheSettingAndEndsWithAnEmptyBody) {
  struct Case {
    const char* settings;
    const char* address;
  };
  const Case cases[] = {
      {R"({"contactMail": "mail+box@example.org"})",
       "mailto:mail+box@example.org?subject=MerivaneAndroid&body="},
      {R"({"contactMail": ""})", ""},
      {R"({})", ""},
      // A setting that would add mail fields or recipients stays one address.
      {R"({"contactMail": "a@x?cc=y&bcc=z"})",
       "mailto:a@x%3Fcc%3Dy%26bcc%3Dz?subject=MerivaneAndroid&body="},
      {R"({"contactMail": "a@x,b@y #\n"})",
       "mailto:a@x%2Cb@y%20%23%0A?subject=MerivaneAndroid&body="},
  };
  for (const Case& c : cases) {
    MenuWorld t;
    // Replaces the settings copied by MenuWorld and must come before openInfo, so that the info
    // screen starts with the case's value.
    t.files.add("Settings/GameSettings.json", c.settings);
    openInfo(t);
    auto* info = t.world.findObject("InfoCommon")->getComponent<game::InfoCommon>();
    EXPECT_EQ(info->contactAddress(), c.address);
    // Checks the button as well as the string: with an empty address nothing may be handed to the
    // system.
    info->onInfoBtn1();
    EXPECT_EQ(t.services.openedAddresses().size(), *c.address ? 1u : 0u) << c.settings;
  }
}

TEST(Info, OnlyWebAndMailAddressesAreOpenedAndTheRestAreReported) {
  struct Case {
    const char* page;
    bool opens;
  };
  const Case cases[] = {
      {"https://store.example.com/developer", true},
      {"HTTPS://store.example.com/", true},
      {"mailto:someone@example.com", true},
      {"-h", false},
      {"--help", false},
      {"file:///etc/passwd", false},
      {"http://store.example.com/", false},
      {"javascript:alert(1)", false},
      {"https:", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"mailto:?cc=x@y", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n-h", false},
      {"/usr/bin/xterm", false},
  };
  for (const Case& c : cases) {
    MenuWorld t;
    // Built with the JSON library instead of by hand because one page contains a line break, which
    // must be escaped inside a JSON string.
    t.files.add("Settings/GameSettings.json", nlohmann::json({{"developerPage", c.page}}).dump());
    openInfo(t);
    // Drops anything reported while the screens started, so entry 0 below can only come from this
    // click.
    t.world.diagnostics().clear();
    t.click("InfoCanvas/AppsBtn");
    EXPECT_EQ(t.services.openedAddresses().size(), c.opens ? 1u : 0u) << c.page;
    const bool reported = !t.world.diagnostics().entries().empty();
    EXPECT_EQ(reported, !c.opens) << c.page;
    if (reported) {
      EXPECT_NE(t.world.diagnostics().entries()[0].what.find("not opened"), std::string::npos);
    }
  }
}

TEST(Info, TheHelpPanelStartsHiddenOpensAndCloses) {
  MenuWorld t;
  openInfo(t);
  EXPECT_FALSE(t.active("InfoCanvas/HelpPanel"));
  // A button outside the panel is active, which shows that the panel alone is hidden and not the
  // whole canvas.
  EXPECT_TRUE(t.active("InfoCanvas/PrivacyBtn"));
  t.click("InfoCanvas/HelpBtn");
  EXPECT_TRUE(t.active("InfoCanvas/HelpPanel"));
  t.click("InfoCanvas/HelpPanel/CloseBtn");
  EXPECT_FALSE(t.active("InfoCanvas/HelpPanel"));
  t.click("InfoCanvas/BackBtn");
  t.frames(1);
  EXPECT_TRUE(t.sceneLoaded("HomeScene"));
  EXPECT_FALSE(t.sceneLoaded("InfoScene"));
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

// Encoding works on UTF-8 bytes, not characters: the six Japanese characters become 18 escapes,
// and the four-byte one becomes four. The hex digits are upper case. Unlike JavaScript's
// encodeURIComponent, the characters !*'() are escaped too.
TEST(UriComponent, EveryByteButTheUnreservedOnesIsPercentEncoded) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"MerivaneAndroid", "MerivaneAndroid"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b&c=d?e/f+g", "a%20b%26c%3Dd%3Fe%2Ff%2Bg"},
      {"!*'()", "%21%2A%27%28%29"},
      {"お問い合わせ", "%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B"},
      {"\xF0\x9F\x90\x87", "%F0%9F%90%87"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::percentEncodeUriComponent(c.text), c.encoded) << c.text;
  }
}

}  // namespace
