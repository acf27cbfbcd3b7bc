// The home screen, its fade relay and the confirmation overlay, over the real home scenes.

#include "game/menus/home_common.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ads/my_ad_inter.h"
#include "game/menus/end_common.h"
#include "game/root/my_app_common.h"
#include "tests/game/menus_test_support.h"

namespace {

using engine::AdFormat;
using engine::SystemLanguage;
using game::HomeCommon;
using game::MyAppCommon;
using menus_test::MenuWorld;

// The values are chosen to be told apart from a new game: startMapNo is 3 here, while a fresh
// record starts at 1, and the pair [1,1] must come back as event id 1 with eventCount 1.
constexpr const char* kSaved =
    R"({"startMapNo":3,"nowBgmNo":1,"clearFlag":0,"trueFlag":0,"eventSaveList":[[1,1]],)"
    R"("itemSaveList":[]})";
// A fade lasts one second; its end event loads the game at the end of that frame.
constexpr double kFadeSeconds = 1.05;

// Both cases run in a world of their own, so the save of one can't leak into the other. The
// continue button and its line share one condition, the presence of the save key.
TEST(Home, ButtonTextsAndTheContinueButtonFollowTheLanguageAndTheSave) {
  struct Case {
    SystemLanguage language;
    bool saved;
    const char* newGame;
    const char* loadGame;
  };
  const Case cases[] = {
      {SystemLanguage::Japanese, false, "最初からはじめる", "続きからはじめる"},
      {SystemLanguage::English, true, "NEW GAME", "LOAD GAME"},
  };
  for (const Case& c : cases) {
    MenuWorld t(c.language);
    if (c.saved) {
      // The save has to be in the store before startHome, which loads the scene and runs its first
      // frame; the button's visibility is read right after that.
      t.store.setString("gameSaveData", kSaved);
    }
    t.startHome();
    EXPECT_EQ(t.text("HomeCanvas/NewGameBtn/NewGameBtnText"), c.newGame);
    EXPECT_EQ(t.text("HomeCanvas/ContinueBtn/LoadGameBtnText"), c.loadGame);
    EXPECT_EQ(t.active("HomeCanvas/ContinueBtn"), c.saved);
    EXPECT_EQ(t.active("HomeCanvas/CbtnLine"), c.saved);
    ASSERT_NE(HomeCommon::h_instance.get(), nullptr);
    EXPECT_FALSE(HomeCommon::h_instance->nowFade);
    // The three rows are the ones MenuWorld puts in its event table: two for id 1 and one for id
    // 2. The count holds with and without a save.
    EXPECT_EQ(MyAppCommon::m_instance->escapeEventDataManager()->event_list.size(), 3u)
        << "the event table is loaded at every start";
    EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
  }
}

TEST(Home, WithoutASavedGameNewGameFadesStraightIntoAFreshGame) {
  MenuWorld t;
  t.startHome();
  t.click("HomeCanvas/NewGameBtn");
  EXPECT_FALSE(t.sceneLoaded("AlertScene"));
  EXPECT_TRUE(HomeCommon::h_instance->nowFade);
  // lastAd gives 0 when the network knows no advertisement of that format, so any other value
  // proves that the click made a request.
  EXPECT_NE(t.lastAd(AdFormat::Interstitial), 0) << "an interstitial is requested";
  // 1.05 s becomes 63 frames of 1/60 s, three more than the one-second fade needs, so the scene
  // change at its end has room to finish.
  t.seconds(kFadeSeconds);
  EXPECT_TRUE(t.sceneLoaded("GameScene"));
  EXPECT_FALSE(t.sceneLoaded("HomeScene"));
  MyAppCommon* root = MyAppCommon::m_instance.get();
  ASSERT_NE(root->gameSaveDataManager()->gameSaveData(), nullptr);
  EXPECT_EQ(root->gameSaveDataManager()->gameSaveData()->startMapNo, 1) << "a fresh record";
  EXPECT_FALSE(root->loadGameFlag);
  EXPECT_FALSE(t.store.hasKey("gameSaveData")) << "nothing is written before the game saves";
}

// Walks both answers in one world. The second click on the new game button also proves that
// answering no leaves the screen able to ask again.
TEST(Home, TheAlertsNoLeavesEverythingAndItsYesStartsTheNewGame) {
  MenuWorld t(SystemLanguage::Japanese);
  t.store.setString("gameSaveData", kSaved);
  t.startHome();
  t.click("HomeCanvas/NewGameBtn");
  t.frames(1);
  ASSERT_TRUE(t.sceneLoaded("AlertScene"));
  EXPECT_EQ(t.text("AlertCanvas/Panel/AlertText"), "データを消去して最初から始めますか？");
  EXPECT_FALSE(HomeCommon::h_instance->nowFade);
  // The interstitial belongs to the start of a fade, not to the button press, so opening the
  // confirmation must leave the network untouched.
  EXPECT_EQ(t.lastAd(AdFormat::Interstitial), 0) << "asking requests nothing";

  t.click("AlertCanvas/Panel/NoBtn");
  // No extra frame is needed here: click itself steps two frames, one after the press and one
  // after the release.
  EXPECT_FALSE(t.sceneLoaded("AlertScene"));
  EXPECT_FALSE(HomeCommon::h_instance->nowFade);
  EXPECT_EQ(t.store.getString("gameSaveData"), kSaved);

  t.click("HomeCanvas/NewGameBtn");
  t.frames(1);
  t.click("AlertCanvas/Panel/YesBtn");
  EXPECT_FALSE(t.sceneLoaded("AlertScene"));
  EXPECT_TRUE(HomeCommon::h_instance->nowFade);
  t.seconds(kFadeSeconds);
  ASSERT_TRUE(t.sceneLoaded("GameScene"));
  EXPECT_EQ(MyAppCommon::m_instance->gameSaveDataManager()->gameSaveData()->startMapNo, 1);
  // The running game already has a fresh record with startMapNo 1, but the store still holds the
  // old text. A player who quits before saving keeps the old game.
  EXPECT_EQ(t.store.getString("gameSaveData"), kSaved) << "overwritten only when the game saves";
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(Home, TheAlertInEnglishRendersWithTheHomeCamera) {
  MenuWorld t;
  t.store.setString("gameSaveData", kSaved);
  t.startHome();
  t.click("HomeCanvas/NewGameBtn");
  t.frames(1);
  EXPECT_EQ(t.text("AlertCanvas/Panel/AlertText"), "You have a saved data.Start new game?");
  // The overlay's canvas lives in another scene than the camera it renders with, so the test
  // compares pointers: it must be the very camera component of the home screen's uiCameraObj, not
  // an equal one.
  auto* canvas = t.world.findObject("AlertCanvas")->getComponent<engine::Canvas>();
  EXPECT_EQ(canvas->worldCamera.get(),
            HomeCommon::h_instance->uiCameraObj->getComponent<engine::Camera>());
}

TEST(Home, ContinueRestoresTheSavedStates) {
  MenuWorld t;
  t.store.setString("gameSaveData", kSaved);
  t.startHome();
  t.click("HomeCanvas/ContinueBtn");
  EXPECT_NE(t.lastAd(AdFormat::Interstitial), 0);
  t.seconds(kFadeSeconds);
  ASSERT_TRUE(t.sceneLoaded("GameScene"));
  MyAppCommon* root = MyAppCommon::m_instance.get();
  EXPECT_TRUE(root->loadGameFlag);
  EXPECT_EQ(root->gameSaveDataManager()->gameSaveData()->startMapNo, 3);
  // Reads the restored state through the event manager instead of the save record, which shows
  // that the pair [1,1] was applied to the events and not just parsed.
  auto current = root->escapeEventDataManager()->getEventDataSaveFlag(1);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->eventCount, 1);
}

// One case fades through a new game and the other through continue. The clicks that follow take
// only a few frames, so they all land well inside the 60 frames of the fade.
TEST(Home, EveryButtonIsIgnoredDuringAFade) {
  struct Case {
    const char* button;
    bool saved;
  };
  const Case cases[] = {{"HomeCanvas/NewGameBtn", false}, {"HomeCanvas/ContinueBtn", true}};
  for (const Case& c : cases) {
    MenuWorld t;
    if (c.saved) {
      t.store.setString("gameSaveData", kSaved);
    }
    t.startHome();
    t.click(c.button);
    // Remembers which advertisement the first click requested. A second request during the fade
    // would show up as a different last id.
    const int interstitial = t.lastAd(AdFormat::Interstitial);
    t.click("HomeCanvas/NewGameBtn");
    t.click("HomeCanvas/InfoBtn");
    t.click("HomeCanvas/MessengerBtn");
    HomeCommon* home = HomeCommon::h_instance.get();
    // These handlers are called directly because their buttons can't be clicked here: continue is
    // hidden without a save, and the confirmation isn't open. The guard therefore has to sit in
    // the handlers, not only in the UI.
    home->onBtn2();
    home->onBtn1AlertAfter();
    t.frames(1);
    EXPECT_FALSE(t.sceneLoaded("AlertScene")) << c.button;
    EXPECT_FALSE(t.sceneLoaded("InfoScene")) << c.button;
    EXPECT_TRUE(t.services.openedAddresses().empty()) << c.button;
    EXPECT_EQ(t.lastAd(AdFormat::Interstitial), interstitial) << "requested once: " << c.button;
    t.seconds(kFadeSeconds);
    EXPECT_TRUE(t.sceneLoaded("GameScene")) << c.button;
    // loadGameFlag shows which fade led on: false after new game, true after continue. In the
    // saved case a later new game click that got through would have changed it.
    EXPECT_EQ(MyAppCommon::m_instance->loadGameFlag, c.saved) << "the first fade wins";
  }
}

TEST(Home, InfoAndMessengerLeaveTheScreenIdle) {
  MenuWorld t;
  t.startHome();
  t.click("HomeCanvas/MessengerBtn");
  EXPECT_EQ(t.services.openedAddresses(),
            std::vector<std::string>{"https://messenger.example.com/merivane-maker"});
  EXPECT_FALSE(HomeCommon::h_instance->nowFade);
  // Opening the info screen needs no fade: the two frames inside click are enough for the scene
  // change.
  t.click("HomeCanvas/InfoBtn");
  EXPECT_TRUE(t.sceneLoaded("InfoScene"));
  EXPECT_FALSE(t.sceneLoaded("HomeScene"));
}

TEST(Home, TheInterstitialShowsOnceAfterTheGameOrTheEndingButNotAfterInfo) {
  struct Case {
    const char* name;
    const char* via;  // how the player comes back home
    bool shown;
  };
  const Case cases[] = {
      {"game's return button", "return", true},
      {"ending's home button", "EndScene", true},
      {"info screen's back button", "InfoScene", false},
  };
  for (const Case& c : cases) {
    MenuWorld t;
    t.startHome();
    t.click("HomeCanvas/NewGameBtn");
    // The simulated network takes 1 s to load an advertisement by default, so the one requested by
    // the click is ready within these 63 frames.
    t.seconds(kFadeSeconds);
    ASSERT_TRUE(t.sceneLoaded("GameScene")) << c.name;
    const std::string via = c.via;
    if (via == "return") {
      // The game screen's return button arms the flag and loads the home screen.
      MyAppCommon::m_instance->interstitialFlag = true;
      t.world.loadScene("HomeScene");
      t.frames(2);
    } else {
      // The test doesn't arm interstitialFlag on this path. The ending's home button has to do
      // that itself, while the info screen's back button must leave it clear.
      t.world.loadScene(via);
      t.frames(2);
      t.click(via == "EndScene" ? "EndCanvas/HomeBtn" : "InfoCanvas/BackBtn");
      t.frames(1);
    }
    ASSERT_TRUE(t.sceneLoaded("HomeScene")) << c.name;
    EXPECT_EQ(t.network.showingId() != 0, c.shown) << c.name;
    // The flag is used up by the visit whether or not something was shown.
    EXPECT_FALSE(MyAppCommon::m_instance->interstitialFlag) << c.name;
    if (!c.shown) {
      continue;
    }
    // Without closing the first advertisement, showingId would stay non-zero and the last check
    // couldn't tell an old one from a new one.
    t.network.closeShown();
    // Home again without a new game: nothing more is shown.
    MyAppCommon::m_instance->interstitialFlag = true;
    t.world.loadScene("HomeScene");
    t.frames(2);
    EXPECT_EQ(t.network.showingId(), 0) << c.name;
  }
}

TEST(Home, ReturningBeforeTheInterstitialLoadedShowsNothingAndClearsTheFlag) {
  MenuWorld t;
  // Must be set before the click that makes the request. With 60 s of latency and little more than
  // one second played, the advertisement is still loading on the return.
  t.network.setLoadLatency(60.0);
  t.startHome();
  t.click("HomeCanvas/NewGameBtn");
  t.seconds(kFadeSeconds);
  MyAppCommon::m_instance->interstitialFlag = true;
  t.world.loadScene("HomeScene");
  t.frames(2);
  EXPECT_EQ(t.network.showingId(), 0);
  // If the flag stayed set, a later visit to the home screen would still count as a return from
  // the game.
  EXPECT_FALSE(MyAppCommon::m_instance->interstitialFlag);
}

TEST(Home, AFadeThatCannotPlayStillLeadsOn) {
  MenuWorld t;
  // This removes only the in-memory copy that MenuWorld made, and it has to happen before
  // startHome loads the scene.
  t.files.remove("Anim/Home/HomeFade.json");
  t.startHome();
  t.click("HomeCanvas/NewGameBtn");
  // One frame is enough instead of the usual 63, because there is no fade to wait for; the
  // follow-up runs at once.
  t.frames(1);
  EXPECT_TRUE(t.sceneLoaded("GameScene")) << "a broken fade must not leave the buttons dead";
  EXPECT_TRUE(t.world.diagnostics().contains("h_fade1"));
}

}  // namespace
