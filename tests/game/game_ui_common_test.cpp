/*
 * Drives the game screen through its item bar, map changes, buttons and overlays, and checks what
 * the player and the save record end up with. Tests act by calling the controller directly or by
 * clicks and taps, which take two frames each. Results are read back from the controller, the
 * record, the audio log and the diagnostics. A continued game needs its record and loadGameFlag
 * set before startGame, and the tests step once more before looking at a scene that a button asked
 * for.
 */
#include "game/game_ui/game_ui_common.h"

#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/ui.h"
#include "game/game_ui/item_name_common.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

game::EscapeItemDataPtr item(GameWorld& t, int id) {
  return t.root().escapeItemDataManager()->getItemData(id);
}

// The arrow is dimmed through its tint's alpha: 80/255, about 0.31, while there is a single page,
// and 1 once there are two.
float arrowAlpha(GameWorld& t) {
  return t.ui().r_arrow->getComponent<engine::Image>()->tint.a;
}

TEST(GameScreen, StartsOnTheRecordsMapWithAnEmptyBar) {
  GameWorld t;
  t.startGame(1);
  EXPECT_EQ(t.ui().nowMapObj->name(), "Map1");
  EXPECT_EQ(t.status(), 0);
  EXPECT_EQ(t.ui().maxPageNo, 1);
  EXPECT_NEAR(arrowAlpha(t), 80.0f / 255.0f, 1e-6);
  for (const char* slot : {"Canvas/ItemBar/Item1", "Canvas/ItemBar/Item4"}) {
    EXPECT_FALSE(t.object(slot).activeSelf()) << slot << " hidden";
  }
  EXPECT_EQ(t.world.findObject("Map1/DammyCamera"), nullptr) << "placeholder camera removed";
  EXPECT_FALSE(t.ui().moveBackBtn->activeSelf()) << "no back button on map 1";
  EXPECT_EQ(t.ui().itemSprites.size(), 13u) << "every picture of the item atlas";
  for (const engine::Diagnostic& d : t.world.diagnostics().entries()) {
    ADD_FAILURE() << d.where << ": " << d.what;
  }
}

TEST(GameScreen, PagesEquipAndUnequip) {
  GameWorld t;
  t.startGame(1);
  for (int id : {1, 2, 3, 10}) {
    t.ui().itemGet(item(t, id));
  }
  EXPECT_EQ(t.ui().maxPageNo, 1);
  EXPECT_NEAR(arrowAlpha(t), 80.0f / 255.0f, 1e-6) << "four items fill one page";
  t.click("Canvas/ItemBar/Item2");
  ASSERT_TRUE(t.ui().equipItemData);
  EXPECT_EQ(t.ui().equipItemData->itemId, 2);
  EXPECT_EQ(t.plays("MusicFile/MenuSe/menu4"), 1);
  EXPECT_TRUE(t.ui().itemWaku->activeSelf());

  t.ui().itemGet(item(t, 5));
  EXPECT_EQ(t.ui().maxPageNo, 2);
  EXPECT_EQ(t.ui().nowPageNo, 1) << "the bar stays on its page";
  EXPECT_FLOAT_EQ(arrowAlpha(t), 1.0f);
  EXPECT_FALSE(t.ui().equipItemData) << "picking up un-equips";

  t.click("Canvas/ItemBar/Arrow");
  EXPECT_EQ(t.ui().nowPageNo, 2);
  EXPECT_TRUE(t.ui().item1->activeSelf());
  EXPECT_FALSE(t.ui().item2->activeSelf());
  EXPECT_EQ(t.ui().item1->getComponent<engine::Image>()->sprite()->name, "item5");
  t.click("Canvas/ItemBar/Arrow");
  EXPECT_EQ(t.ui().nowPageNo, 1) << "the last page leads to the first";

  t.click("Canvas/ItemBar/Item3");
  // Taken after the first click on the slot, so the count below covers the second click alone.
  const size_t before = t.audio.log().size();
  t.click("Canvas/ItemBar/Item3");
  EXPECT_FALSE(t.ui().equipItemData) << "the equipped slot again un-equips";
  EXPECT_FALSE(t.ui().itemWaku->activeSelf());
  EXPECT_EQ(t.plays("MusicFile/MenuSe/menu4", before), 0) << "silently";

  // The page is set directly, so barDispChange has to redraw the slots. Erasing item 5 leaves 1,
  // 2, 3 and 10, which fill one page, and a bar left on page 2 would have nothing to show.
  t.ui().nowPageNo = 2;
  t.ui().barDispChange();
  t.ui().itemErase(5);
  EXPECT_EQ(t.ui().nowPageNo, 1) << "erasing page 2's only item goes back to page 1";
}

TEST(GameScreen, ItemOperationsRemoveByRowIdentity) {
  GameWorld t;
  t.startGame(1);
  auto a = item(t, 2);
  auto b = item(t, 10);
  // The same row goes in twice, which tells removing one occurrence from removing both: the latter
  // would leave just 10.
  for (auto row : {a, b, a}) {
    t.ui().itemGet(row);
  }
  t.ui().itemErase(2);
  EXPECT_EQ(t.carried(), (std::vector<int>{10, 2})) << "[A, B, A] less A is [B, A]";

  t.ui().itemGet(item(t, 5));  // useNo 2 like item 2
  // The check only answers, while the judge also uses the item up. If the check took one as well,
  // both 2 and 5 would be gone.
  EXPECT_TRUE(t.ui().itemOwnNoEquipCheck(2));
  EXPECT_TRUE(t.ui().itemOwnNoEquipJudge(2));
  EXPECT_EQ(t.carried(), (std::vector<int>{10, 2})) << "only the later of two useNo 2 goes";

  t.ui().equipItemData = item(t, 10);
  // This judge goes by the equipped item, not by the bar: item 2 is still carried, yet use number
  // 2 is refused while item 10 is equipped.
  EXPECT_FALSE(t.ui().itemOwnJudge(2));
  EXPECT_EQ(t.ui().equipItemData, item(t, 10)) << "a wrong item stays equipped";
  EXPECT_TRUE(t.ui().itemOwnCheck(10));
  EXPECT_TRUE(t.ui().itemOwnJudge(10));
  EXPECT_FALSE(t.ui().equipItemData);
  EXPECT_EQ(t.carried(), (std::vector<int>{2}));
  EXPECT_FALSE(t.ui().itemOwnNoEquipJudge(99));
}

TEST(GameScreen, SlotsAreRefusedDuringAnEventButTheArrowIsNot) {
  GameWorld t;
  t.startGame(1);
  for (int id : {1, 2, 3, 10, 5}) {
    t.ui().itemGet(item(t, id));
  }
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  t.click("Canvas/ItemBar/Item1");
  EXPECT_FALSE(t.ui().equipItemData);
  t.click("Canvas/ItemBar/Arrow");
  EXPECT_EQ(t.ui().nowPageNo, 2);
}

TEST(GameScreen, AContinuedGameRestoresItsItemsAndSkipsUnknownOnes) {
  GameWorld t;
  // This line and the next must come before startGame, which turns the saved list into the bar.
  // Item 77 leaves no gap, so the three known items fill slots 1 to 3.
  t.record().itemSaveList = {3, 77, 2, 1};
  t.root().loadGameFlag = true;
  t.startGame(1);
  EXPECT_EQ(t.carried(), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(t.diagnosed("saved item 77 is not in the item table"));
  EXPECT_TRUE(t.ui().item3->activeSelf());
}

TEST(GameScreen, AContinuedGameOnAMapWithoutASceneGoesOnOnMapOne) {
  for (int mapNo : {9, 0, -3}) {
    GameWorld t;
    t.record().itemSaveList = {3};
    t.root().loadGameFlag = true;
    // Progress apart from the map number, to show that falling back to map 1 does not start a new
    // game.
    t.setState(14, 1);
    t.startGame(mapNo);
    EXPECT_TRUE(t.diagnosed("the saved game is on map " + std::to_string(mapNo) +
                            ", which has no scene; it goes on on map 1"))
        << mapNo;
    EXPECT_EQ(t.ui().nowMapObj->name(), "Map1") << mapNo;
    EXPECT_EQ(t.record().startMapNo, 1) << "the next save stores a map that can be shown";
    EXPECT_EQ(t.carried(), (std::vector<int>{3})) << "with the record's progress";
    EXPECT_EQ(t.state(14), 1);
    EXPECT_FALSE(t.ui().moveBackBtn->activeSelf()) << "map 1 as usual";
  }
}

TEST(GameScreen, TheItemNamePopupShowsAndHidesItself) {
  GameWorld t;
  t.startGame(1);
  t.ui().itemGet(item(t, 1));
  t.ui().itemGet(item(t, 2));
  t.click("Canvas/ItemBar/Item1");
  auto* popup = t.ui().itemName->getComponent<game::ItemNameCommon>();
  EXPECT_TRUE(popup->mesText->activeSelf());
  EXPECT_EQ(popup->mesText->getComponent<engine::Text>()->text, "small key");
  t.seconds(0.5);
  t.click("Canvas/ItemBar/Item2");
  EXPECT_EQ(popup->mesText->getComponent<engine::Text>()->text, "lamp oil") << "replaced";
  // This is about 1.7 s after the first click but only 1.2 s after the second. The further 0.5 s
  // below brings the second name to that same age, where the popup is gone, so being visible here
  // means its time was counted anew.
  t.seconds(1.2);
  EXPECT_TRUE(popup->mesBackImg->activeSelf()) << "Act1 started again with the second item";
  t.seconds(0.5);
  EXPECT_FALSE(popup->mesText->activeSelf());
  EXPECT_FALSE(popup->mesBackImg->activeSelf());
  EXPECT_TRUE(t.ui().itemName->activeSelf()) << "the popup object stays";
}

TEST(GameScreen, EveryPressLeavesATapMarkThatEndsItself) {
  GameWorld t;
  t.startGame(1);
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  auto marks = [&t] {
    int n = 0;
    for (const auto& object : t.world.objects()) {
      n += !object->isDestroyed() && object->name() == "TouchMark" ? 1 : 0;
    }
    return n;
  };
  for (float x : {200.0f, 500.0f, 800.0f}) {
    t.world.input().press({x, 1000.0f});
    t.step();
    t.world.input().release({x, 1000.0f});
    t.step();
  }
  EXPECT_EQ(marks(), 3) << "one per press, in any status";
  engine::GameObject* first = t.world.findObject("Canvas/TouchMark");
  ASSERT_NE(first, nullptr);
  // Local positions count from the canvas centre at 540, 960, so the press at 200, 1000 lands at
  // -340, 40.
  EXPECT_NEAR(first->transform().localPosition().x, 200.0f - 540.0f, 0.5f);
  EXPECT_NEAR(first->transform().localPosition().y, 1000.0f - 960.0f, 0.5f);
  t.seconds(0.4);
  EXPECT_EQ(marks(), 0);
}

struct SkyCase {
  int mapNo;
  const char* sky;
  float ambient;
  // The sky's own light, which tints the map's ambient colour (the starter's night sky is
  // moonlit: 0.8, 0.85, 1).
  engine::Color light{1.0f, 1.0f, 1.0f, 1.0f};
};

TEST(GameScreen, LoadingAMapSetsItsSkyAndAmbientLight) {
  const engine::Color moonlight{0.8f, 0.85f, 1.0f, 1.0f};
  const SkyCase cases[] = {
      {1, "Materials/SkyDay", 1.0f},
      {8, "Materials/SkyDay", 1.0f},
      {9, "Materials/SkyNight", 149.0f / 255.0f, moonlight},
      {10, "Materials/SkyNight", 0.0f, moonlight},
      {16, "Materials/SkyDusk", 1.0f},
      {17, "Materials/SkyDusk", 1.0f},
  };
  GameWorld t;
  t.startGame(1);
  // One world runs through the rows in order, because 17 is judged by the sky that 16 left. Map 9
  // has no scene here, yet its sky and ambient colour are set all the same.
  for (const SkyCase& c : cases) {
    t.ui().loadMapScene(c.mapNo);
    engine::RenderSettings& render = t.world.renderSettings();
    ASSERT_TRUE(render.skybox) << c.mapNo;
    EXPECT_EQ(render.skybox->path, c.sky) << c.mapNo << " (17 keeps the sky of 16)";
    // For map 9, red is 149/255 times 0.8, about 0.47, green about 0.50 and blue about 0.58. Map
    // 10 is black whatever the light, but its alpha stays 1.
    EXPECT_FLOAT_EQ(render.ambientSkyColor.r, c.ambient * c.light.r) << c.mapNo;
    EXPECT_FLOAT_EQ(render.ambientSkyColor.g, c.ambient * c.light.g) << c.mapNo;
    EXPECT_FLOAT_EQ(render.ambientSkyColor.b, c.ambient * c.light.b) << c.mapNo;
    EXPECT_FLOAT_EQ(render.ambientSkyColor.a, 1.0f);
  }
}

TEST(GameScreen, ANewMapReplacesTheOldOneWithAnEmptyBuffer) {
  GameWorld t;
  t.startGame(14);
  t.map()->countEventStr = "12";
  // Kept only to compare addresses; the old map is gone by then, so this must not be dereferenced.
  engine::GameObject* old = t.ui().nowMapObj.get();
  t.record().startMapNo = 7;
  t.ui().loadMapScene(7);
  t.step(2);
  EXPECT_EQ(t.ui().nowMapObj->name(), "Map7");
  EXPECT_EQ(t.world.findObject("Map14"), nullptr);
  EXPECT_NE(t.ui().nowMapObj.get(), old);
  EXPECT_EQ(t.map()->countEventStr, "");
  EXPECT_TRUE(t.ui().moveBackBtn->activeSelf()) << "map 7 has a back button";
}

struct BackCase {
  int from;
  int to;
};

TEST(GameScreen, TheBackButtonWalksTheMapTreeAndSaves) {
  // Maps without a fixture scene are reported and change nothing; the record still moves.
  const BackCase cases[] = {{2, 1},   {3, 2},   {4, 3},   {6, 3},   {7, 6},  {11, 7},
                            {12, 11}, {13, 15}, {15, 11}, {14, 13}, {16, 16}};
  for (const BackCase& c : cases) {
    GameWorld t;
    t.startGame(2);
    // The button goes by the record, not by the map on screen: map 2 is the one loaded in each
    // row, and `from` is only written over the record's number.
    t.record().startMapNo = c.from;
    t.ui().onMoveBackBtn();
    EXPECT_EQ(t.record().startMapNo, c.to) << c.from;
    ASSERT_TRUE(t.store.getString("gameSaveData")) << c.from;
    EXPECT_NE(t.store.getString("gameSaveData")->find("\"startMapNo\":" + std::to_string(c.to)),
              std::string::npos)
        << c.from;
  }
  GameWorld t;
  t.startGame(2);
  t.click("Canvas/BackButton");
  t.step();
  EXPECT_EQ(t.ui().nowMapObj->name(), "Map1");
  EXPECT_FALSE(t.ui().moveBackBtn->activeSelf());
}

TEST(GameScreen, ReturnAndHintButtonsNeedStatusZero) {
  GameWorld t;
  t.startGame(1);
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  // Called directly rather than clicked, so it is the handlers' own status check that refuses
  // them.
  t.ui().onReturnBtn();
  t.ui().onHintBtn();
  t.step();
  EXPECT_FALSE(t.root().interstitialFlag);
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_PLAY);
  t.ui().onHintBtn();
  t.step();
  EXPECT_EQ(t.world.loadedScenes().back().name, "HintAlertScene");
  EXPECT_EQ(t.status(), 1) << "the confirmation holds the game";
  t.click("HintAlertCanvas/Panel/NoBtn");
  EXPECT_EQ(t.status(), 0);
  t.ui().onReturnBtn();
  EXPECT_TRUE(t.root().interstitialFlag) << "for the home screen, which shows and clears it";
  // The change of scene happens in this step. After it t.ui() must not be called, since it
  // dereferences g_instance, which is now null.
  t.step();
  EXPECT_EQ(t.world.loadedScenes().back().name, "HomeScene");
  EXPECT_FALSE(game::GameUICommon::g_instance) << "the controller goes with its scene";
}

TEST(GameScreen, TheRealFirstMapPlaysWithTheStarterTables) {
  GameWorld t(false);
  t.startGame(1);
  EXPECT_FALSE(t.enabledCollider("Map1/Drawer")) << "the drawer belongs to the desk's view";
  // The order matters: the desk's message has to be tapped away before the close view opens, and
  // the drawer takes taps only in that view. The waits of a second let each change settle.
  t.tap("Map1/DeskSpot");
  t.seconds(1);
  t.click("MessageCanvas/TapArea");
  EXPECT_TRUE(t.ui().nowPersonFlag()) << "the desk's line chains into the step up to it";
  t.seconds(1);
  t.tap("Map1/Drawer");
  t.tap("Map1/Key");
  EXPECT_EQ(t.carried(), (std::vector<int>{1}));
  EXPECT_FALSE(t.enabledCollider("Map1/Door")) << "the room's objects wait for the way back";
  // On map 1 the back button is hidden at the start; in the close view it can be clicked, and it
  // leaves the view instead of changing the map.
  t.click("Canvas/BackButton");
  t.seconds(1);
  EXPECT_FALSE(t.ui().nowPersonFlag());
  // Equips the key, the only item carried and so in slot 1, before the door is tried; event 3 then
  // stands at state 1.
  t.click("Canvas/ItemBar/Item1");
  t.tap("Map1/Door");
  EXPECT_EQ(t.state(3), 1);
  for (const engine::Diagnostic& d : t.world.diagnostics().entries()) {
    ADD_FAILURE() << d.where << ": " << d.what;
  }
}

}  // namespace
