/*
 * Checks how taps on event objects turn into game progress, by driving a whole game world through
 * taps, clicks and stepped time. A test starts a game on a numbered map of the fixture, may edit
 * event rows in place, taps objects by path, and then reads back event states, carried items,
 * sounds, game status and reported diagnostics. The row of an event's current state decides what a
 * tap does, so the order of taps matters, and edits must be made after the game has started and
 * before the tap. The puzzle tests also compare the progress before and after an entry, so that
 * side effects show up. The puzzle answer table is tested apart, on files held in memory.
 */
#include "game/events/event_sprite_common.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>

#include "engine/animation/animation_snapshot.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

// Gives an empty string when nothing has been stored yet, so a search in it finds nothing and the
// test fails on its expectation instead of on an empty optional.
std::string stored(GameWorld& t) {
  return t.store.getString("gameSaveData").value_or("");
}

TEST(EventObject, ATapAdvancesRedrawsAndFollowsTheViewRule) {
  GameWorld t;
  t.startGame(1);
  EXPECT_FALSE(t.enabledCollider("Map1/Key")) << "kind 0 takes no taps";
  EXPECT_FALSE(t.object("Map1/Key/Model").activeSelf()) << "dispFlag false";
  t.tap("Map1/Drawer");
  // One tap on the drawer moves two events: its own row's after-step takes event 1 to state 1, and
  // the row's change list takes event 2, the key, to state 1. The key becomes visible and tappable
  // only because the change also redraws the object that shows event 2.
  EXPECT_EQ(t.state(1), 1) << "after-step";
  EXPECT_EQ(t.state(2), 1) << "change list";
  EXPECT_TRUE(t.enabledCollider("Map1/Key")) << "the changed object is redrawn";
  EXPECT_TRUE(t.object("Map1/Key/Model").activeSelf());
  EXPECT_FALSE(t.enabledCollider("Map1/Drawer"));
  auto* drawer = t.object("Map1/Drawer").getComponent<engine::AnimationPlayer>();
  EXPECT_EQ(drawer->currentStateName(), "Act1") << "actionNo 1 plays Default then Act1";
  EXPECT_EQ(t.map()->checkEventSprite.get(), &t.sprite("Map1/Drawer"));
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se1"), 1);
}

TEST(EventObject, TheGateRefusesPlayerTapsButNotSystemKinds) {
  GameWorld t;
  t.startGame(1);
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  // The refusal must leave no trace: the state stays 0 and the map does not remember the lamp as
  // the last event object.
  t.tap("Map1/Lamp");
  EXPECT_EQ(t.state(14), 0) << "a player's tap in status 1 does nothing";
  EXPECT_EQ(t.map()->checkEventSprite.get(), nullptr);
  // Calls the handler directly, because the object's collider is disabled and a tap on the screen
  // could not reach it. This leaves the status gate as the only thing under test.
  t.sprite("Map1/Reward60").onEventTap();
  EXPECT_EQ(t.state(60), 1) << "a kind-7 event runs in any status";
  EXPECT_FALSE(t.enabledCollider("Map1/Reward60")) << "kind 7 is never tappable";
}

TEST(EventObject, TheViewRuleTakesTapsOfTappableKindsInTheOpenViewOnly) {
  // Kinds 0 (none), 7 (scripted) and 9 (start) are never tapped; every other kind is, in the
  // view its object belongs to. Kind 12 is past the last kind the tables use.
  const bool kTappableKind[] = {false, true, true,  true, true, true, true,
                                false, true, false, true, true, true};
  struct View {
    const char* name;
    bool screen;
    bool person;
    int personNo;
    int open;  // the mapOrPerson value that may be tapped
  };
  const View views[] = {
      {"no game screen", false, false, 0, 0},
      {"map view", true, false, 0, 0},
      {"person view 1", true, true, 1, 1},
      {"person view 2", true, true, 2, 2},
  };
  for (const View& view : views) {
    // Stays empty for the first view, so the rule gets a null view. It must then answer as the
    // plain map view does: tappable kinds with mapOrPerson 0 are allowed and nothing else.
    std::optional<GameWorld> t;
    if (view.screen) {
      t.emplace();
      t->startGame(1);
      t->ui().openView().restore(view.person, view.personNo);
    }
    for (int kind = 0; kind < static_cast<int>(std::size(kTappableKind)); ++kind) {
      for (int mapOrPerson = 0; mapOrPerson <= 2; ++mapOrPerson) {
        // A tap needs both a tappable kind and an object of the open view. In person view 2, for
        // example, kind 1 with mapOrPerson 2 is allowed, while mapOrPerson 0 or 1 is refused.
        EXPECT_EQ(game::viewRuleAllows(kind, mapOrPerson, t ? &t->ui().openView() : nullptr),
                  kTappableKind[kind] && mapOrPerson == view.open)
            << view.name << ", kind " << kind << ", mapOrPerson " << mapOrPerson;
      }
    }
  }
}

TEST(EventObject, GettingAnItemPlaysMenuSoundThreeAndTheSavePointStoresIt) {
  GameWorld t;
  t.startGame(1);
  t.tap("Map1/Drawer");
  t.tap("Map1/Key");
  EXPECT_EQ(t.carried(), (std::vector<int>{1}));
  EXPECT_EQ(t.plays("MusicFile/MenuSe/menu3"), 1) << "onSe 1 means menu sound 3";
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se1"), 1) << "only the drawer's own sound";
  EXPECT_EQ(t.state(2), 2);
  // The stored text is searched, not the record in memory, to prove that the save was written
  // during the tap. It must hold the state after the pick-up, event 2 in state 2; a save made too
  // early would still hold state 1.
  EXPECT_NE(stored(t).find("\"itemSaveList\":[1]"), std::string::npos) << stored(t);
  EXPECT_NE(stored(t).find("[2,2]"), std::string::npos) << "states after the change";
}

TEST(EventObject, UsingAnItemConsumesItAndAMapMoveIsSavedWithItsTarget) {
  GameWorld t;
  t.startGame(1);
  t.tap("Map1/Drawer");
  t.tap("Map1/Key");
  t.tap("Map1/Door");
  EXPECT_EQ(t.state(3), 0) << "nothing equipped: nothing happens";
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se2"), 0) << "not even a sound";
  // Picking up the key only carries it. The click on its slot in the item bar equips it, and the
  // door looks at the equipped item, which is why the same tap works only now.
  t.click("Canvas/ItemBar/Item1");
  t.tap("Map1/Door");
  EXPECT_EQ(t.state(3), 1);
  EXPECT_TRUE(t.carried().empty()) << "id2No 0 consumes the item";
  EXPECT_FALSE(t.ui().equipItemData);
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se2"), 1);

  t.tap("Map1/Door");
  // The record and the stored text already name map 2 before the step that shows it. A game that
  // is left between the two therefore continues on the target map.
  EXPECT_EQ(t.record().startMapNo, 2);
  EXPECT_NE(stored(t).find("\"startMapNo\":2"), std::string::npos) << "the target map is stored";
  t.step();
  EXPECT_EQ(t.ui().nowMapObj->name(), "Map2");
  EXPECT_TRUE(t.ui().moveBackBtn->activeSelf());

  // Continuing from the stored record starts on the target map with the stored progress.
  t.world.loadSceneNow("HomeScene");
  // The order matters: the record must be read back before the event list takes its states from
  // it, and both must be done before the game scene loads, since the map is built from them.
  t.events().initList();
  t.saves().loadData();
  t.events().loadList(t.record());
  t.root().loadGameFlag = true;
  ASSERT_TRUE(t.world.loadSceneNow("GameScene"));
  t.step(2);
  EXPECT_EQ(t.ui().nowMapObj->name(), "Map2");
  EXPECT_EQ(t.state(3), 1);
  EXPECT_TRUE(t.carried().empty());
}

TEST(EventObject, UseItemWithIdTwoNumberOneKeepsTheItemEquipped) {
  GameWorld t;
  t.startGame(2);
  // Items fill the bar in the order they are got, so Item1 is item 2, which fits the chest, and
  // Item2 is item 10, which does not.
  t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(2));
  t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(10));
  t.click("Canvas/ItemBar/Item2");
  t.tap("Map2/Chest");
  EXPECT_EQ(t.state(120), 0) << "a wrong item: nothing";
  t.click("Canvas/ItemBar/Item1");
  t.tap("Map2/Chest");
  EXPECT_EQ(t.state(120), 1);
  EXPECT_EQ(t.carried(), (std::vector<int>{2, 10})) << "id2No 1 keeps it";
  ASSERT_TRUE(t.ui().equipItemData);
  EXPECT_EQ(t.ui().equipItemData->itemId, 2) << "and it stays equipped";
  // No click comes before this tap: it works only because item 2 is still equipped from the step
  // before. The row of state 1 has id2No 0, so this time the item is used up.
  t.tap("Map2/Chest");
  EXPECT_EQ(t.state(120), 2);
  EXPECT_EQ(t.carried(), (std::vector<int>{10})) << "id2No 0 consumes it";
}

TEST(EventObject, AMessageUseRowSoundsItsRefusalApartFromItsSuccess) {
  // Event 120 as a kind-11 row: use 2 fits, a refusal shows message 1.
  struct Case {
    const char* what;
    int noSe;
    bool equipped;
    // The expected plays of the row's own sound, e_se8, and of its refusal sound, e_se3. Exactly
    // one of the two plays in each case, so a refusal with its own sound must not play the row's
    // sound as well.
    int onSePlays;
    int noSePlays;
  };
  const Case cases[] = {
      {"refused, a refusal sound named", 3, false, 0, 1},
      {"refused, none named: onSe as before", 0, false, 1, 0},
      {"fitted: onSe only", 3, true, 1, 0},
  };
  for (const Case& c : cases) {
    GameWorld t;
    t.startGame(2);
    // A reference to the live row of the current state, so the edits take effect at the next tap.
    // Each case builds its own world, which keeps them from reaching the next one.
    game::EscapeEventData& row = *t.events().getEventDataSaveFlag(120);
    row.eventStatus = game::DefinesCommon::MAIN_EVENT_MES_USEITEM;
    row.id2No = 1;
    row.noSe = c.noSe;
    t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(2));
    if (c.equipped) {
      t.click("Canvas/ItemBar/Item1");
    }
    t.tap("Map2/Chest");
    EXPECT_EQ(t.plays("MusicFile/EventSe/e_se8"), c.onSePlays) << c.what;
    EXPECT_EQ(t.plays("MusicFile/EventSe/e_se3"), c.noSePlays) << c.what;
    EXPECT_EQ(t.state(120), c.equipped ? 1 : 0) << c.what;
  }
}

TEST(EventObject, AMessageRowOpensItsOverlayAndWaitsForIt) {
  GameWorld t;
  t.startGame(2);
  t.tap("Map2/Note");
  EXPECT_EQ(t.world.loadedScenes().back().name, "MessageStoryScene")
      << "id2No 1 opens the story overlay";
  // The after-step has already run when the overlay opens, hence state 1. Only the part of the
  // event that follows the message waits, and it brings the state to 2 once the overlay closes.
  EXPECT_EQ(t.state(18), 1) << "the action waits for the overlay";
  EXPECT_EQ(t.status(), 1) << "the overlay holds the game";
  t.step(60);  // the line is typed out
  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.state(18), 2) << "closing the overlay goes on with the event";
  EXPECT_EQ(t.status(), 0);
}

TEST(EventObject, ActionNumbersPlayDefaultAndTheirActState) {
  GameWorld t;
  t.startGame(2);
  // The snapshot lists started states in the order they began, so comparing whole lists also
  // proves that Default came before Act3 and that nothing else was started on the object.
  const nlohmann::json started = engine::animationSnapshot(t.world)["started"];
  std::vector<std::string> lid;
  std::vector<std::string> box;
  for (const nlohmann::json& entry : started) {
    if (entry["object"] == "Map2/Lid") {
      lid.push_back(entry["state"]);
    }
    if (entry["object"] == "Map2/Box107") {
      box.push_back(entry["state"]);
    }
  }
  EXPECT_EQ(lid, (std::vector<std::string>{"Default", "Act3"}));
  EXPECT_EQ(box, (std::vector<std::string>{"Act2"})) << "event 107 in state 3 skips Default";
}

TEST(EventObject, ContentFaultsAreReportedAndSkipped) {
  GameWorld t;
  t.startGame(2);
  EXPECT_TRUE(t.diagnosed("event 999 has no current row"));
  EXPECT_FALSE(t.enabledCollider("Map2/Lost"));
  // The collider is off, so the handler is called directly. An object whose event has no current
  // row must take this without a crash.
  t.sprite("Map2/Lost").onEventTap();

  t.tap("Map2/Crate");
  EXPECT_TRUE(t.diagnosed("item 77 is not in the item table"));
  EXPECT_TRUE(t.carried().empty());
  EXPECT_EQ(t.state(92), 1) << "the event goes on";

  // One row with several faults. After-state 7 does not exist, so event 93 stays at 0. Its change
  // lists are paired up to the shorter one: event 1 to state 1 is applied, event 219 to state 9 is
  // refused, and event 94 has no state to go with it. One bad element must not stop the others.
  t.tap("Map2/Bad");
  EXPECT_TRUE(t.diagnosed("event 93 state 0: after-state 7"));
  EXPECT_EQ(t.state(93), 0);
  EXPECT_TRUE(t.diagnosed("change lists of 3 events and 2 states"));
  EXPECT_EQ(t.state(1), 1) << "the valid element is applied";
  EXPECT_TRUE(t.diagnosed("change to event '219' state '9'"));
  EXPECT_EQ(t.state(219), 0);
  EXPECT_EQ(t.state(94), 0) << "beyond the shorter list";
  EXPECT_EQ(t.status(), 0);
}

TEST(EventObject, AChainThatComesBackToAHandledRowStopsThere) {
  // Lines 9 and 10 of the fixture table: event 14 in states 0 and 1 (Map1/Lamp).
  struct Case {
    const char* name;
    void (*edit)(game::EscapeEventDataManager& events);
    const char* says;
    int stateAfter;
  };
  const Case cases[] = {
      {"a row that chains to itself",
       [](game::EscapeEventDataManager& events) {
         auto row = events.getEventDataCount(14, 0);
         // Without an after-step the event stays in state 0, so the chained row is the same row
         // again with nothing changed.
         row->afterFlag = false;
         row->nextEventFlag = true;
       },
       "CsvFile/EventList.csv line 9", 0},
      {"two rows that chain to each other",
       [](game::EscapeEventDataManager& events) {
         events.getEventDataCount(14, 0)->nextEventFlag = true;
         auto back = events.getEventDataCount(14, 1);
         back->eventStatus = 1;
         back->afterFlag = true;
         back->afterCountNo = 0;
         back->nextEventFlag = true;
       },
       "CsvFile/EventList.csv line 10", 0},
  };
  for (const Case& c : cases) {
    GameWorld t;
    t.startGame(1);
    c.edit(t.events());
    // Reports pile up in the diagnostics, so the count must equal the number of taps. The second
    // tap shows that the memory of handled rows belongs to a single tap: the chain is followed
    // afresh and reported once more.
    for (int tap = 1; tap <= 2; ++tap) {
      t.tap("Map1/Lamp");
      size_t reports = 0;
      for (const engine::Diagnostic& d : t.world.diagnostics().entries()) {
        if (d.where == c.says) {
          ++reports;
          EXPECT_NE(
              d.what.find(
                  "already handled in this tap with nothing changed since; the chain stops here"),
              std::string::npos)
              << d.what;
        }
      }
      EXPECT_EQ(reports, static_cast<size_t>(tap)) << c.name << ": one report a tap";
      EXPECT_EQ(t.state(14), c.stateAfter) << c.name;
      EXPECT_EQ(t.status(), 0) << c.name << ": the game goes on";
    }
    t.tap("Map1/Drawer");
    EXPECT_EQ(t.state(1), 1) << c.name << ": other events still take taps";
  }
}

TEST(EventObject, AChainBackToItsRowAfterATimedActionStopsToo) {
  // The key's pick-up row made a timed action (2 s) that chains back to itself.
  GameWorld t;
  t.startGame(1);
  t.tap("Map1/Drawer");
  auto row = t.events().getEventDataCount(2, 1);
  row->eventStatus = 1;
  row->actionEventFlag = true;
  row->afterFlag = false;
  row->nextEventFlag = true;
  t.tap("Map1/Key");
  EXPECT_EQ(t.status(), 1) << "the action runs";
  // Just past the 2 seconds of the action, so that its end, and the chain that follows it, have
  // been reached.
  t.seconds(2.5);
  EXPECT_TRUE(t.diagnosed("CsvFile/EventList.csv line 5"));
  EXPECT_EQ(t.status(), 0);
  // Long enough for a second round to show itself, had the chain started one.
  t.seconds(5);
  EXPECT_EQ(t.status(), 0) << "no second round of the action";
  EXPECT_FALSE(t.sprite("Map1/Key").actionRunning());
}

TEST(EventObject, AChainBackToItsRowAfterAChangeAnswersItAgain) {
  // The starter's door (event 3 state 0, kind 11: the key opens it) made to chain to itself.
  // The first answer uses the key; the second finds none, so it plays the door's sound again,
  // shows the line about the missing key and ends there, as any tap without the key does.
  GameWorld t(false);
  t.startGame(1);
  game::EscapeEventDataPtr door = t.events().getEventDataCount(3, 0);
  door->afterFlag = false;
  door->nextEventFlag = true;
  // The item is given only after the row is edited and then equipped by its slot. Using it changes
  // the carried items, and that change is what lets the same row be answered a second time without
  // counting as a loop.
  t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(1));
  t.click("Canvas/ItemBar/Item1");
  ASSERT_TRUE(t.ui().equipItemData);
  // Marks the end of the sound log before the tap, so that only sounds played by the tap are
  // counted.
  const size_t from = t.audio.log().size();
  t.tap("Map1/Door");
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se" + std::to_string(door->onSe), from), 2);
  EXPECT_TRUE(t.carried().empty()) << "the key was used";
  EXPECT_EQ(t.world.loadedScenes().back().name, "MessageScene") << "the refusal is shown";
  EXPECT_EQ(t.state(3), 0);
  EXPECT_FALSE(t.diagnosed("the chain stops here"));
}

TEST(EventObject, AChainThatChangesSomethingEveryTimeStopsPastTheBound) {
  // The key's pick-up row chaining to itself: every answer adds another key, so no state
  // comes back, and only the bound ends the chain.
  GameWorld t;
  t.startGame(1);
  t.tap("Map1/Drawer");
  game::EscapeEventDataPtr key = t.events().getEventDataCount(2, 1);
  key->afterFlag = false;
  key->nextEventFlag = true;
  key->saveRunFlag = false;
  t.tap("Map1/Key");
  // Each handled row adds one key, so the number of carried items is the number of rows handled.
  // It must match the bound exactly, neither one less nor one more.
  EXPECT_EQ(t.carried().size(), static_cast<size_t>(game::kMaxChainRows));
  EXPECT_TRUE(t.diagnosed("after " + std::to_string(game::kMaxChainRows) +
                          " rows handled in this tap; the chain stops here"));
  EXPECT_EQ(t.status(), 0) << "the game goes on";
  t.tap("Map1/Lamp");
  EXPECT_EQ(t.state(14), 1) << "other events still take taps";
}

TEST(EventObject, ChangeListElementsReadLikeIntegerColumns) {
  // The drawer's list, as a table line "2- 14-+11" with states "+1-1 -1" gives it: white space
  // and a '+' sign are allowed, as in every integer column.
  GameWorld t;
  t.startGame(1);
  game::EscapeEventDataPtr drawer = t.events().getEventDataCount(1, 0);
  // Set as text, because the lists hold raw table elements that are turned into numbers only when
  // the row is completed. The pairs read as event 2 to state 1, event 14 to state 1 and event 11
  // to state 1.
  drawer->changeEventArray = {"2", " 14", "+11"};
  drawer->changeCountArray = {"+1", "1 ", "1"};
  t.tap("Map1/Drawer");
  EXPECT_EQ(t.state(2), 1);
  EXPECT_EQ(t.state(14), 1);
  EXPECT_EQ(t.state(11), 1);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(t.world.diagnostics().entries().empty())
      << t.world.diagnostics().entries().front().what;

  struct Case {
    std::vector<std::string> events;
    std::vector<std::string> states;
    const char* says;
  };
  // Covers the ways an element can fail: letters, an empty text, a decimal, a number too large for
  // an int, and a well-formed number that names no row of the table. In each case only the element
  // is skipped, and the drawer still reaches state 1.
  const Case cases[] = {
      {{"x2"}, {"1"}, "change to event 'x2' state '1': 'x2' is not a number; skipped"},
      {{"2"}, {""}, "change to event '2' state '': '' is not a number; skipped"},
      {{"2"}, {"1.0"}, "'1.0' is not a number"},
      {{"99999999999"}, {"1"}, "'99999999999' is out of range"},
      {{"2"}, {"9"}, "change to event '2' state '9': not in the event table; skipped"},
  };
  for (const Case& c : cases) {
    GameWorld u;
    u.startGame(1);
    game::EscapeEventDataPtr row = u.events().getEventDataCount(1, 0);
    row->changeEventArray = c.events;
    row->changeCountArray = c.states;
    u.tap("Map1/Drawer");
    EXPECT_TRUE(u.diagnosed(c.says)) << c.says;
    EXPECT_EQ(u.state(2), 0) << c.says;
    EXPECT_EQ(u.state(1), 1) << "the after-step still ran: " << c.says;
  }
}

TEST(EventObject, ChangeActionOfEvent219HidesItsObjectsUnlessTrueFlagIsSet) {
  for (int trueFlag : {0, 1}) {
    GameWorld t;
    t.startGame(2);
    // Must be set before the tap, since the action that hides the ghosts runs as part of the
    // change made by the tap.
    t.record().trueFlag = trueFlag;
    t.tap("Map2/Lantern");
    EXPECT_EQ(t.state(7), 1);
    EXPECT_EQ(t.state(219), 1);
    for (const char* ghost : {"Map2/Ghost1", "Map2/Ghost2"}) {
      EXPECT_EQ(t.object(ghost).activeSelf(), trueFlag == 1) << ghost << " trueFlag " << trueFlag;
    }
  }
}

TEST(EventObject, AClearingRowRequestsTheEndingThenRunsItsChainedRow) {
  GameWorld t;
  t.startGame(2);
  t.tap("Map2/Exit");
  // State 2 shows that the chained row was not lost when the ending was requested. The scene
  // change must wait until the chain is done.
  EXPECT_EQ(t.state(90), 2) << "the chained row ran before the scene changed";
  EXPECT_EQ(t.world.loadedScenes().back().name, "EndScene") << "the ending is loaded";
}

TEST(Puzzles, SequenceOnMapOneNeedsItsConditionAndSlides) {
  GameWorld t;
  t.startGame(1);
  for (const char* digit : {"Digit1", "Digit2", "Digit3", "Digit1", "Digit2", "Digit3"}) {
    t.tap(std::string("Map1/") + digit);
  }
  EXPECT_EQ(t.map()->countEventStr, "123123");
  EXPECT_EQ(t.state(60), 0) << "the lamp is still off";
  t.tap("Map1/Lamp");
  // The buffer keeps the last six digits: 123123 with a 3 added becomes 231233. The five digits
  // that follow make it 312312, and only the last 3 gives 123123 again, now with the lamp on.
  t.tap("Map1/Digit3");
  EXPECT_EQ(t.map()->countEventStr, "231233") << "a seventh digit drops the first";
  for (const char* digit : {"Digit1", "Digit2", "Digit3", "Digit1", "Digit2"}) {
    t.tap(std::string("Map1/") + digit);
  }
  EXPECT_EQ(t.state(60), 0);
  t.tap("Map1/Digit3");
  EXPECT_EQ(t.state(60), 1) << "a correct run after wrong digits";
}

struct SequenceCase {
  int mapNo;
  std::vector<int> digits;
  // What the buffer holds after the last digit: at most the last four digits on map 7 and the last
  // six on map 14.
  const char* buffer;
  int rewardEventNo;
  bool solved;
};

TEST(Puzzles, SequenceOnMapsSevenAndFourteen) {
  // The answer counts at the moment it is complete, wherever it stands in the run. On map 7, the
  // digits 2 1 2 3 4 1 pass through 1234 at the fifth tap, which gives the reward. The sixth
  // slides the buffer to 2341, and the reward stays.
  const SequenceCase cases[] = {
      {7, {1, 2, 3}, "123", 162, false},
      {7, {1, 2, 3, 4}, "1234", 162, true},
      {7, {2, 1, 2, 3, 4, 1}, "2341", 162, true},
      {7, {4, 4, 4, 1, 2}, "4412", 162, false},
      {14, {4, 3, 2, 1, 4, 3}, "432143", 200, true},
      {14, {1, 1, 4, 3, 2, 1, 4, 3}, "432143", 200, true},
      {14, {4, 3, 2, 1, 4, 4}, "432144", 200, false},
  };
  for (const SequenceCase& c : cases) {
    GameWorld t;
    t.startGame(c.mapNo);
    const std::string map = "Map" + std::to_string(c.mapNo) + "/Digit";
    for (int digit : c.digits) {
      t.tap(map + std::to_string(digit));
    }
    EXPECT_EQ(t.map()->countEventStr, c.buffer) << c.mapNo;
    EXPECT_EQ(t.state(c.rewardEventNo), c.solved ? 1 : 0) << c.mapNo << " " << c.buffer;
  }
}

TEST(Puzzles, SwitchPuzzleWaitsForItsConditionThenASwitchAwayAndBack) {
  GameWorld t;
  t.startGame(1);
  auto tapTimes = [&t](const char* path, int times) {
    for (int i = 0; i < times; ++i) {
      t.tap(path);
    }
  };
  // The states of switches 1 to 4 are read as one number, so two taps, one tap, none and one tap
  // give 2101, the right answer.
  tapTimes("Map1/Switch1", 2);
  tapTimes("Map1/Switch2", 1);
  tapTimes("Map1/Switch4", 1);
  EXPECT_EQ(t.state(39), 2);
  EXPECT_EQ(t.state(43), 0) << "2101 while lever 11 is in state 0";
  t.tap("Map1/Lever");
  EXPECT_EQ(t.state(43), 0) << "the check runs only after a switch";
  // A switch has three states, so three taps take it through 1 and 2 back to 0. The number is 2101
  // again, and this time the check finds the lever's condition met.
  tapTimes("Map1/Switch3", 3);
  EXPECT_EQ(t.state(41), 0);
  EXPECT_EQ(t.state(43), 1) << "switched away and back once the condition holds";
}

// What a tap may change of a game: the state of every event, the carried items, the equipped
// item and the map's sequence buffer.
struct Progress {
  std::map<int, int> states;
  std::vector<int> carried;
  // 0 stands for no item equipped.
  int equipped = 0;
  std::string buffer;
};

Progress progressOf(const GameWorld& t) {
  Progress p;
  for (const game::EscapeEventDataPtr& row : t.events().event_list) {
    // The list has one row for each state of an event, and saveFlag marks the row of the state it
    // is in. Skipping the others leaves one entry for an event.
    if (row->saveFlag) {
      p.states.emplace(row->eventNo, row->eventCount);
    }
  }
  p.carried = t.carried();
  p.equipped = t.ui().equipItemData ? t.ui().equipItemData->itemId : 0;
  p.buffer = t.map()->countEventStr;
  return p;
}

// The events whose state differs, with their new state.
std::map<int, int> changedStates(const Progress& before, const Progress& after) {
  std::map<int, int> changed;
  // Walks the later progress, so an event that is new there counts as changed, while one that has
  // disappeared would not be listed.
  for (const auto& [eventNo, count] : after.states) {
    auto was = before.states.find(eventNo);
    if (was == before.states.end() || was->second != count) {
      changed[eventNo] = count;
    }
  }
  return changed;
}

// What completing `row` says it changes: its after-step, then its change lists.
void addRowChanges(const game::EscapeEventData& row, std::map<int, int>& changes) {
  if (row.afterFlag) {
    changes[row.eventNo] = row.afterCountNo;
  }
  if (row.changeFlag) {
    for (size_t i = 0; i < row.changeEventArray.size(); ++i) {
      changes[std::stoi(row.changeEventArray[i])] = std::stoi(row.changeCountArray[i]);
    }
  }
}

TEST(Puzzles, AWrongEntryChangesOnlyItselfAndTheRightOneExactlyWhatTheRewardSays) {
  // Each entry is a tap on a switch or a sequence digit. A wrong one (reward 0) moves the
  // tapped event by its own row and nothing else: no other event, no item, and the buffer only
  // as the entry slides it. The right one adds exactly what the reward's row says.
  struct Entry {
    const char* path;
    const char* buffer;  // the sequence buffer after the entry
    int rewardEventNo;
  };
  struct Case {
    const char* name;
    int mapNo;
    // Taking the key first leaves an item carried, so an entry that wrongly used up or dropped an
    // item would be noticed.
    std::vector<const char*> first;  // taps that set the puzzle up, not checked
    std::vector<Entry> entries;
  };
  // Entries of a case build on each other. For switch 39 the number runs 1000, 2000, 2100, 2110,
  // 2111, 2121, 2101, which gives the reward. The last tap then makes it 2102 and must leave the
  // reward as it is.
  const Case cases[] = {
      {"switch 39 before its condition, then after",
       1,
       {"Map1/Drawer", "Map1/Key"},
       {{"Map1/Switch1", "", 0},
        {"Map1/Switch1", "", 0},
        {"Map1/Switch2", "", 0},
        {"Map1/Switch4", "", 0}}},  // 2101, but lever 11 is still in state 0
      {"switch 39",
       1,
       {"Map1/Drawer", "Map1/Key", "Map1/Lever"},
       {{"Map1/Switch1", "", 0},  // 1000
        {"Map1/Switch1", "", 0},
        {"Map1/Switch2", "", 0},
        {"Map1/Switch3", "", 0},
        {"Map1/Switch4", "", 0},  // 2111
        {"Map1/Switch3", "", 0},
        {"Map1/Switch3", "", 43},  // 2101
        {"Map1/Switch4", "", 0}}},
      {"sequence on map 1",
       1,
       {"Map1/Drawer", "Map1/Key", "Map1/Lamp"},
       {{"Map1/Digit1", "1", 0},
        {"Map1/Digit2", "12", 0},
        {"Map1/Digit3", "123", 0},
        {"Map1/Digit3", "1233", 0},
        {"Map1/Digit1", "12331", 0},
        {"Map1/Digit2", "123312", 0},
        {"Map1/Digit3", "233123", 0},
        {"Map1/Digit1", "331231", 0},
        {"Map1/Digit2", "312312", 0},
        {"Map1/Digit3", "123123", 60}}},
      {"sequence on map 7",
       7,
       {},
       {{"Map7/Digit4", "4", 0},
        {"Map7/Digit1", "41", 0},
        {"Map7/Digit2", "412", 0},
        {"Map7/Digit3", "4123", 0},
        {"Map7/Digit4", "1234", 162}}},
      {"sequence on map 14",
       14,
       {},
       {{"Map14/Digit4", "4", 0},
        {"Map14/Digit4", "44", 0},
        {"Map14/Digit1", "441", 0},
        {"Map14/Digit4", "4414", 0},
        {"Map14/Digit3", "44143", 0},
        {"Map14/Digit2", "441432", 0},
        {"Map14/Digit1", "414321", 0},
        {"Map14/Digit4", "143214", 0},
        {"Map14/Digit3", "432143", 200}}},
  };
  for (const Case& c : cases) {
    GameWorld t;
    t.startGame(c.mapNo);
    for (const char* path : c.first) {
      t.tap(path);
    }
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const Entry& entry = c.entries[i];
      const std::string what = std::string(c.name) + ", entry " + std::to_string(i + 1);
      const Progress before = progressOf(t);
      std::map<int, int> expected;
      // Worked out before the tap, because the tap moves the event on and another row becomes the
      // current one. A change counts only if the state really differs, so the rows used here must
      // not set an event to the state it already has.
      addRowChanges(*t.events().getEventDataSaveFlag(t.sprite(entry.path).myEventNo), expected);
      if (entry.rewardEventNo != 0) {
        addRowChanges(*t.events().getEventDataSaveFlag(entry.rewardEventNo), expected);
      }
      t.tap(entry.path);
      const Progress after = progressOf(t);
      EXPECT_EQ(changedStates(before, after), expected) << what;
      EXPECT_EQ(after.carried, before.carried) << what;
      EXPECT_EQ(after.equipped, before.equipped) << what;
      EXPECT_EQ(after.buffer, entry.buffer) << what;
      EXPECT_EQ(t.status(), 0) << what;
    }
  }
}

TEST(Puzzles, TwoSwitchesOnOnePlaceCountTheFirstInListOrder) {
  GameWorld t;
  t.startGame(1);
  // Gives all three states of event 40 the place of Switch1, so the clash exists whichever state
  // the switch is in.
  for (int count = 0; count < 3; ++count) {
    t.events().getEventDataCount(40, count)->id2No = 1;
  }
  t.tap("Map1/Switch1");
  EXPECT_TRUE(t.diagnosed("switch place 1 is shown by an earlier switch"));
}

TEST(PuzzleAnswers, BadLinesAreReportedWithLineAndField) {
  struct Case {
    const char* text;
    // A piece of the one expected report, or null when the text must load without any.
    const char* diagnostic;
    size_t answers;
  };
  // A faulty line is dropped alone and the others are kept, so the second text still gives one
  // answer. Lines are counted from the header, which makes its bad line number 3. A second answer
  // for map 7 is refused, which leaves one.
  const Case cases[] = {
      {"puzzle,answer\nswitch39,12a4\n", "field answer", 0},
      {"puzzle,answer\nmap1,123123\nswitch63,1234\n", "line 3", 1},
      {"puzzle,answer\nswitch7,1234\n", "field puzzle", 0},
      {"puzzle,answer\nmap7,1234\nmap7,4321\n", "has an answer already", 1},
      {"puzzle,answer\nswitch166,123456\nmap14,000000\n", nullptr, 2},
  };
  for (const Case& c : cases) {
    engine::MemoryFileSystem files;
    files.add("CsvFile/PuzzleList.csv", c.text);
    engine::Resources resources(files);
    engine::Diagnostics diagnostics;
    game::PuzzleAnswers answers;
    answers.load(resources, diagnostics);
    EXPECT_EQ(answers.entries().size(), c.answers) << c.text;
    if (c.diagnostic == nullptr) {
      EXPECT_TRUE(diagnostics.entries().empty()) << c.text;
      EXPECT_EQ(answers.switchAnswer(166).value_or(""), "123456");
      // Answers are kept as text, so the leading zeros survive; as a number this one would shrink
      // to 0.
      EXPECT_EQ(answers.sequenceAnswer(14).value_or(""), "000000");
      continue;
    }
    // Has to be an assertion that ends the test, because the next line reads the first entry.
    ASSERT_EQ(diagnostics.entries().size(), 1u) << c.text;
    const engine::Diagnostic& d = diagnostics.entries()[0];
    // The place and the text are joined, since the expected piece may be a line number or part of
    // the message.
    EXPECT_NE((d.where + " " + d.what).find(c.diagnostic), std::string::npos)
        << d.where << ": " << d.what;
  }
}

}  // namespace

namespace {

using gamescreen_test::GameWorld;

TEST(MapRoot, StartEventsRunOnceWhenTheirMapIsShown) {
  GameWorld t;
  t.startGame(7);
  EXPECT_EQ(t.state(500), 1) << "run by the map root at its start";
  EXPECT_EQ(t.state(501), 1) << "the second start event too, after the first";
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se3"), 1);
  EXPECT_TRUE(t.enabledCollider("Map7/Start1")) << "now a tappable kind";
  // Shows the same map again. Both events have left their start rows by now, so the map root finds
  // nothing to run and the sound count stays at 1.
  t.ui().loadMapScene(7);
  t.step(2);
  EXPECT_EQ(t.state(500), 1);
  EXPECT_EQ(t.plays("MusicFile/EventSe/e_se3"), 1) << "not run again";

  // Puts the start row back to show that kind 9 gets through the status gate. The handler is
  // called directly, since objects of this kind take no taps.
  t.setState(500, 0);
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  t.sprite("Map7/Start1").onEventTap();
  EXPECT_EQ(t.state(500), 1) << "a kind-9 row passes the gate in status 1";
}

TEST(ActionScript, AnOwnAnimationWithoutAnEndOperationIsEndedAtOnce) {
  GameWorld t;
  t.startGame(2);
  t.setState(5, 1);
  // The view has to be open before the colliders are set for it; otherwise the lid would not be
  // tappable.
  t.ui().openView().openPerson(1);
  t.ui().setColliderToPerson();
  t.tap("Map2/Lid");
  EXPECT_TRUE(t.object("Map2/Lid").getComponent<engine::AnimationPlayer>()->isPlaying("Act3"));
  // With nothing left that could end the action, waiting for it would hold the game in status 1
  // for good. It is therefore ended at once and reported, while the animation itself plays on.
  EXPECT_EQ(t.status(), 0) << "its Act3 calls no end operation";
  EXPECT_EQ(t.state(5), 1) << "ended without progress";
  EXPECT_TRUE(t.diagnosed("event 5 state 1: the action has nothing left that ends it"));
}

}  // namespace
