// The ending screen over the real ending scene.

#include "game/menus/end_common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/root/my_app_common.h"
#include "tests/game/menus_test_support.h"

namespace {

using engine::SystemLanguage;
using game::MyAppCommon;
using menus_test::MenuWorld;

// The two sets share no name and together make up kAll. The order of kAll is the order in which
// shown() lists what it finds.
const std::vector<std::string> kNormal = {"Usagi1", "LastText1", "Kame1"};
const std::vector<std::string> kTrue = {"Usagi2", "Usagi3", "Neko", "LastText2", "Kame2"};
const std::vector<std::string> kAll = {"Usagi1",    "Usagi2",    "Usagi3", "Neko",
                                       "LastText1", "LastText2", "Kame1",  "Kame2"};

// The home screen first (it brings the root), a record with `trueFlag` if given, the ending.
void openEnding(MenuWorld& t, std::optional<int> trueFlag) {
  t.startHome();
  if (trueFlag) {
    // Without a trueFlag this step is left out, so the ending opens without a new record having
    // been made.
    auto* saves = MyAppCommon::m_instance->gameSaveDataManager();
    saves->newData();
    saves->gameSaveData()->clearFlag = 1;
    saves->gameSaveData()->trueFlag = *trueFlag;
  }
  t.world.loadScene("EndScene");
  t.frames(2);
  ASSERT_TRUE(t.sceneLoaded("EndScene"));
}

// Asks for every object of both endings, so an object of the wrong ending left visible shows up as
// well as a missing one.
std::vector<std::string> shown(MenuWorld& t) {
  std::vector<std::string> out;
  for (const std::string& name : kAll) {
    if (t.active("EndCanvas/" + name)) {
      out.push_back(name);
    }
  }
  return out;
}

TEST(Ending, TrueFlagOneShowsTheTrueEndingAndAnythingElseTheNormalOne) {
  struct Case {
    std::optional<int> trueFlag;
    bool trueEnding;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    MenuWorld t;
    openEnding(t, c.trueFlag);
    // Filtered out of kAll instead of copied from the set, so that it has the same order as the
    // result of shown().
    std::vector<std::string> expected;
    for (const std::string& name : kAll) {
      const auto& set = c.trueEnding ? kTrue : kNormal;
      if (std::find(set.begin(), set.end(), name) != set.end()) {
        expected.push_back(name);
      }
    }
    // A -1 in the message stands for the case without a record.
    EXPECT_EQ(shown(t), expected) << "trueFlag " << c.trueFlag.value_or(-1);
    EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
  }
}

TEST(Ending, TheReviewTextFollowsTheLanguage) {
  for (auto [language, text] : {std::pair{SystemLanguage::Japanese, "レビューを書く"},
                                std::pair{SystemLanguage::English, "REVIEW"}}) {
    MenuWorld t(language);
    openEnding(t, 0);
    EXPECT_EQ(t.text("EndCanvas/ReviewBtn/ReviewBtnText"), text);
  }
}

TEST(Ending, OutsidePagesChangeNothingAndHomeArmsTheInterstitial) {
  for (int trueFlag : {0, 1}) {
    MenuWorld t;
    openEnding(t, trueFlag);
    // Taken before the clicks, to show afterwards that opening outside pages left the ending as it
    // was.
    const std::vector<std::string> before = shown(t);
    t.click("EndCanvas/ReviewBtn");
    t.click("EndCanvas/MessengerBtn");
    EXPECT_EQ(t.services.openedAddresses(),
              (std::vector<std::string>{"https://store.example.com/apps/merivane",
                                        "https://messenger.example.com/merivane-maker"}));
    EXPECT_EQ(shown(t), before);
    EXPECT_TRUE(t.sceneLoaded("EndScene"));
    EXPECT_FALSE(MyAppCommon::m_instance->interstitialFlag);

    t.world.findObject("EndCommon")->getComponent<game::EndCommon>()->onBtn1();
    // Checked before another frame runs, because the home screen clears the flag again. The order
    // is: the button sets it, one frame later the home scene is loaded, and after one more frame
    // the flag is down.
    EXPECT_TRUE(MyAppCommon::m_instance->interstitialFlag) << "whichever ending: " << trueFlag;
    t.frames(1);
    EXPECT_TRUE(t.sceneLoaded("HomeScene"));
    t.frames(1);
    EXPECT_FALSE(MyAppCommon::m_instance->interstitialFlag) << "consumed by the home screen";
  }
}

}  // namespace
