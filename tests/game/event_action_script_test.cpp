/*
 * Checks the action script both as a table and in play. The table tests look entries up by event
 * and state and examine their steps. The play tests start a game on map 2, put events into the
 * wanted state, tap an object and compare status, event states, items and sounds right after the
 * tap and again once the waits have run out; status is 1 while an action runs and 0 when it is
 * over. The last test runs each operation alone on map 1 under two states of event 2 and compares
 * the resulting games as text.
 */
#include "game/events/event_action_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "engine/animation/animation_snapshot.h"
#include "game/app/game_state.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using game::ActionOp;
using gamescreen_test::GameWorld;

// One expected entry, given by its first and last step. A null name means that the name of the
// first step is not checked, and seconds belongs to the last step, with 0 for steps that do not
// wait.
struct LookupCase {
  int eventNo;
  int state;
  ActionOp first;
  const char* name;
  ActionOp last;
  float seconds;
};

TEST(ActionScript, EntriesAreFoundByEventAndState) {
  const LookupCase cases[] = {
      {2, 0, ActionOp::Camera, "M1EAct1", ActionOp::Wait, 0.5f},
      {20, 5, ActionOp::Fade, nullptr, ActionOp::Wait, 0.5f},
      {20, 2, ActionOp::Fade, nullptr, ActionOp::SplitEnd, 0.0f},
      {19, 42, ActionOp::Fade, nullptr, ActionOp::SplitEnd, 0.0f},
      {28, 6, ActionOp::Fade, nullptr, ActionOp::Wait, 0.5f},
      {29, 6, ActionOp::Fade, nullptr, ActionOp::SplitEnd, 0.0f},
      {16, 1, ActionOp::Camera, "M3GAct1", ActionOp::EndNow, 0.0f},
      {17, 0, ActionOp::Camera, "M3GAct2", ActionOp::Wait, 1.5f},
      {213, 1, ActionOp::Own, "Act2", ActionOp::Own, 0.0f},
      {160, 0, ActionOp::OwnAfterDefault, "Act1", ActionOp::OwnAfterDefault, 0.0f},
      {194, 3, ActionOp::Camera, "M14GAct8", ActionOp::EndNow, 0.0f},
      {7, 1, ActionOp::FadedCamera, "M1NAct1", ActionOp::FadedCamera, 0.0f},
      {203, 4, ActionOp::PlayBgm, nullptr, ActionOp::Wait, 4.1f},
      {68, 1, ActionOp::Camera, "M6EAct1", ActionOp::Wait, 5.0f},
      {223, 0, ActionOp::PlayBgm, nullptr, ActionOp::EndNow, 0.0f},
  };
  for (const LookupCase& c : cases) {
    const game::ActionEntry* entry = game::findActionEntry(c.eventNo, c.state);
    ASSERT_NE(entry, nullptr) << c.eventNo << "/" << c.state;
    EXPECT_EQ(entry->steps[0].op, c.first) << c.eventNo << "/" << c.state;
    if (c.name != nullptr) {
      EXPECT_STREQ(entry->steps[0].name, c.name);
    }
    // The entry's own count gives the last step in use. For an entry with a single step, such as
    // event 213 in state 1, this is the same step as the first.
    const game::ActionStep& last = entry->steps[entry->stepCount - 1];
    EXPECT_EQ(last.op, c.last) << c.eventNo << "/" << c.state;
    EXPECT_FLOAT_EQ(last.seconds, c.seconds) << c.eventNo << "/" << c.state;
  }
  // A known event is not enough for a match: event 2 has an entry for state 0 but none for state
  // 4, and event 16 has one for state 1 but none for state 2.
  for (auto [eventNo, state] : {std::pair{2, 4}, {5, 0}, {16, 2}, {210, 1}, {153, 3}, {300, 0}}) {
    EXPECT_EQ(game::findActionEntry(eventNo, state), nullptr) << eventNo << "/" << state;
  }
}

// The steps after which the action ends by itself: a wait, an own animation (whose end
// operation ends it), an end at once, or an item test that ends each of its ways.
bool endsTheAction(ActionOp op) {
  switch (op) {
    case ActionOp::Own:
    case ActionOp::OwnAfterDefault:
    case ActionOp::Wait:
    case ActionOp::EndNow:
    case ActionOp::FadedCamera:
    case ActionOp::SplitEnd:
    case ActionOp::ItemTest110:
      return true;
    // An operation not listed above counts as one that does not end the action, so a new ending
    // operation has to be added here before an entry may close with it.
    default:
      return false;
  }
}

TEST(ActionScript, EveryEntryEndsWithAStepThatEndsTheAction) {
  const std::span<const game::ActionEntry> script = game::actionScript();
  ASSERT_FALSE(script.empty());
  for (const game::ActionEntry& entry : script) {
    const std::string where = std::to_string(entry.firstEvent) + "-" +
                              std::to_string(entry.lastEvent) + "/" +
                              std::to_string(entry.firstState);
    // Both bounds are checked with ASSERT because the next check uses the count as an index into
    // the steps.
    ASSERT_GE(entry.stepCount, 1) << where;
    ASSERT_LE(entry.stepCount, game::kMaxActionSteps) << where;
    EXPECT_TRUE(endsTheAction(entry.steps[entry.stepCount - 1].op)) << where;
    // Reachable: an earlier entry does not take every event and state this one lists.
    bool reached = false;
    for (int eventNo = entry.firstEvent; eventNo <= entry.lastEvent; ++eventNo) {
      // An entry may cover states without a real upper end, as kEveryState does, so at most 21
      // states are tried for each event. An entry that starts at state 4 is looked up for states 4
      // to 24 at the most.
      const int lastState = std::min(entry.lastState, entry.firstState + 20);
      for (int state = entry.firstState; state <= lastState; ++state) {
        // Compares addresses, not contents: the lookup has to return this very entry of the script
        // for at least one event and state.
        reached = reached || game::findActionEntry(eventNo, state) == &entry;
      }
    }
    EXPECT_TRUE(reached) << where << " is hidden by an earlier entry";
  }
  const game::ActionEntry* seventeen = game::findActionEntry(17, 0);
  ASSERT_NE(seventeen, nullptr);
  ASSERT_EQ(seventeen->stepCount, 2) << "the camera, then the wait that ends it";
  EXPECT_EQ(seventeen->steps[0].op, ActionOp::Camera);
  EXPECT_STREQ(seventeen->steps[0].name, "M3GAct2");
  EXPECT_EQ(seventeen->steps[1].op, ActionOp::Wait);
  EXPECT_FLOAT_EQ(seventeen->steps[1].seconds, 1.5f);
}

// Presses on an object and runs the press frame; the release follows in the next frame.
void press(GameWorld& t, const std::string& path) {
  // The object's place in the world is turned into a screen point through the main camera, so the
  // press takes the same way as a player's tap.
  const engine::Vec3 at = engine::Camera::mainCamera(t.world)->worldToScreenPoint(
      t.object(path).transform().position());
  t.world.input().press({at.x, at.y});
  t.step();
  t.world.input().release({at.x, at.y});
}

TEST(ActionScript, SplitEndAdvancesThenEndsAndEvent20State5EndsAtHalfASecond) {
  struct Case {
    int state;
    int advanced;
    double endsAt;
  };
  // State 2 ends in SplitEnd, which advances the event at 0.5 seconds and ends the action at 1.0.
  // State 5 ends in a plain wait that does both at 0.5. The checks fall at about 0.45, 0.55 and
  // 1.05 seconds, on either side of those moments.
  for (const Case& c : {Case{2, 3, 1.0}, Case{5, 6, 0.5}}) {
    GameWorld t;
    t.startGame(2);
    t.setState(20, c.state);
    press(t, "Map2/Fader");
    EXPECT_EQ(t.status(), 1);
    t.seconds(0.45);
    EXPECT_EQ(t.state(20), c.state) << "not yet";
    t.seconds(0.1);
    EXPECT_EQ(t.state(20), c.advanced) << "advanced after 0.5 s";
    // At about 0.55 seconds the action of state 2 is still running although its event has
    // advanced, while that of state 5 is already over.
    EXPECT_EQ(t.status(), c.endsAt > 0.5 ? 1 : 0) << c.state;
    t.seconds(0.5);
    EXPECT_EQ(t.status(), 0);
  }
}

TEST(ActionScript, APersonViewOpensAndEvent68LeavesItAtOnceWhileTheStatusHolds) {
  GameWorld t;
  t.startGame(2);
  t.cameraStates({"M6EAct1"});
  t.tap("Map2/Porch");
  EXPECT_EQ(t.camera().re_eventNo, 68);
  EXPECT_EQ(t.camera().re_eventCount, 0);
  EXPECT_TRUE(t.ui().nowPersonFlag());
  EXPECT_EQ(t.ui().nowPersonNo(), 1);
  EXPECT_TRUE(t.ui().moveBackBtn->activeSelf());
  EXPECT_TRUE(t.enabledCollider("Map2/Porch2")) << "person view 1, tappable kind";
  EXPECT_TRUE(t.enabledCollider("Map2/Lid"));
  EXPECT_FALSE(t.enabledCollider("Map2/Ghost1")) << "kind 0";
  EXPECT_FALSE(t.enabledCollider("Map2/Fader")) << "map view objects take no taps";

  // Only the press frame is run here, so the next checks see the view already closed while the
  // action itself is still going on.
  press(t, "Map2/Porch2");
  EXPECT_FALSE(t.ui().nowPersonFlag()) << "back in the map view at once";
  EXPECT_EQ(t.ui().nowPersonNo(), 0);
  EXPECT_TRUE(t.enabledCollider("Map2/Fader"));
  EXPECT_EQ(t.cameraState(), "M6EAct1");
  // State 1 of event 68 ends with a wait of 5 seconds. At 4.9 the status still holds and the event
  // is still in state 1; at 5.1 the action is over and the event has moved to 2.
  t.seconds(4.9);
  EXPECT_EQ(t.status(), 1);
  EXPECT_EQ(t.state(68), 1);
  t.seconds(0.2);
  EXPECT_EQ(t.status(), 0);
  EXPECT_EQ(t.state(68), 2);
}

TEST(ActionScript, Event110TestsTheEquippedItemThreeWays) {
  struct Case {
    int equip;  // 0: nothing
    bool keeps;
    int stateAtOnce;
    int stateAfterASecond;
    int sounds;
  };
  const Case cases[] = {
      // The tap of a kind-1 row sounds onSe; the item test sounds it again when the item fits.
      {2, true, 0, 1, 2},  // useNo 2: own Default and Act1, whose end advances the event
      {3, false, 1, 1, 2},  // useNo 11: consumed, advanced at once
      {10, true, 0, 0, 1},  // another item: ends at once, nothing changes
      {0, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    GameWorld t;
    t.startGame(2);
    if (c.equip != 0) {
      t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(c.equip));
      // The item just received is the only one carried, so it sits in the first place of the bar,
      // and the click equips it.
      t.click("Canvas/ItemBar/Item1");
    }
    t.tap("Map2/Stove");
    EXPECT_EQ(t.state(110), c.stateAtOnce) << c.equip;
    // One item is left when something was equipped and the case keeps it. Item 3 is used up and
    // leaves none, and the case without an item never had one.
    EXPECT_EQ(t.carried().size(), c.equip != 0 && c.keeps ? 1u : 0u) << c.equip;
    EXPECT_EQ(t.plays("MusicFile/EventSe/e_se7"), c.sounds) << c.equip;
    // Only the item that starts the object's own animation leaves an action running after the tap.
    // Its event advances when the animation ends, which is why the state is still 0 at this point.
    if (c.equip == 2) {
      EXPECT_TRUE(t.ui().equipItemData) << "the item stays equipped";
      EXPECT_EQ(t.status(), 1);
      EXPECT_EQ(t.object("Map2/Stove").getComponent<engine::AnimationPlayer>()->currentStateName(),
                "Act1");
    }
    t.seconds(1.0);
    EXPECT_EQ(t.state(110), c.stateAfterASecond) << c.equip;
    EXPECT_EQ(t.status(), 0) << c.equip;
  }
}

// Each event looks at how far the other has come before it takes item 10 away: 113 does so when
// 118 is in state 1 and not in 0, 118 when 113 is in state 2 and not in 1. The animation, the
// sound and the step to the next state are the same either way.
TEST(ActionScript, Events113And118EraseItemTenByTheOtherEventsState) {
  struct Case {
    const char* object;
    int eventNo;
    int otherEventNo;
    int otherState;
    bool erases;
  };
  const Case cases[] = {
      {"Map2/Scale", 113, 118, 0, false},
      {"Map2/Scale", 113, 118, 1, true},
      {"Map2/Weight", 118, 113, 1, false},
      {"Map2/Weight", 118, 113, 2, true},
  };
  for (const Case& c : cases) {
    GameWorld t;
    t.startGame(2);
    t.setState(c.otherEventNo, c.otherState);
    t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(10));
    // Read before the tap, so that the later check asks for one step forward from wherever the
    // event stood.
    const int before = t.state(c.eventNo);
    t.tap(c.object);
    EXPECT_EQ(t.carried().empty(), c.erases) << c.eventNo << " other " << c.otherState;
    EXPECT_EQ(t.object(c.object).getComponent<engine::AnimationPlayer>()->currentStateName(),
              "Act1");
    t.seconds(1.0);
    EXPECT_EQ(t.state(c.eventNo), before + 1) << "the animation's end operation advanced it";
    EXPECT_EQ(t.plays("MusicFile/EventSe/e_se9"), 1) << "eventSePlay from the clip";
    EXPECT_EQ(t.status(), 0);
  }
}

TEST(ActionScript, Event176OpensPersonViewOneWithTheEnclosingPair) {
  GameWorld t;
  t.startGame(2);
  t.cameraStates({"M14RAct4"});
  t.tap("Map2/Stair");
  EXPECT_EQ(t.cameraState(), "M14RAct4");
  // The tapped object belongs to event 176, but the view is recorded under event 173 in state 0.
  EXPECT_EQ(t.camera().re_eventNo, 173);
  EXPECT_EQ(t.camera().re_eventCount, 0);
  EXPECT_TRUE(t.ui().nowPersonFlag());
  EXPECT_EQ(t.ui().nowPersonNo(), 1);
  EXPECT_TRUE(t.enabledCollider("Map2/Lid"));
  // The two checks enclose the end of the action, which must fall between 4.4 and 4.6 seconds
  // after the tap.
  t.seconds(4.4);
  EXPECT_EQ(t.status(), 1);
  t.seconds(0.2);
  EXPECT_EQ(t.state(176), 3);
  EXPECT_EQ(t.status(), 0);
}

TEST(ActionScript, Event193State4RunsEvent209OnlyWhenCleared) {
  for (int clearFlag : {0, 1}) {
    GameWorld t;
    t.startGame(2);
    t.record().clearFlag = clearFlag;
    t.tap("Map2/Clock");
    EXPECT_EQ(t.state(193), 5) << clearFlag;
    // The flag doubles as the expected state: event 209 stays in 0 when the game is not cleared
    // and goes to 1 when it is. Event 193 advances to 5 in both cases.
    EXPECT_EQ(t.state(209), clearFlag) << clearFlag;
    EXPECT_EQ(t.status(), 0);
  }
}

TEST(ActionScript, Event203State4StoresClearFlagAtOnceWithTheLastSavePointsLists) {
  GameWorld t;
  t.startGame(2);
  t.cameraStates({"M14EAct3"});
  // The order matters: the save point is made first and item 1 is received after it. The stored
  // item list must then be empty although an item is carried, which shows that only the clear flag
  // is new in the store.
  t.saves().modSaveData();
  t.saves().saveData();
  t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(1));
  t.tap("Map2/Altar");
  // When nothing is stored the text is empty, and the searches below fail instead of reading a
  // missing value.
  const std::string stored = t.store.getString("gameSaveData").value_or("");
  EXPECT_NE(stored.find("\"clearFlag\":1"), std::string::npos) << stored;
  EXPECT_NE(stored.find("[203,4]"), std::string::npos) << "the lists of the last save point";
  EXPECT_NE(stored.find("\"itemSaveList\":[]"), std::string::npos) << stored;
  EXPECT_EQ(t.record().nowBgmNo, 0) << "music 2 plays without being recorded";
  const nlohmann::json triggers = engine::animationSnapshot(t.world)["triggers"];
  EXPECT_NE(triggers.dump().find("\"Fade4\""), std::string::npos) << triggers.dump();
  EXPECT_EQ(t.status(), 1);
  // The entry closes with a wait of 4.1 seconds, so the event has advanced and the action is over
  // by 4.2.
  t.seconds(4.2);
  EXPECT_EQ(t.state(203), 5);
  EXPECT_EQ(t.status(), 0);
}

TEST(ActionScript, AnActionNothingWillEndEndsWithoutProgressAndIsReported) {
  GameWorld t;
  t.startGame(2);
  press(t, "Map2/Mute");
  // An action that nothing would end must not hold the status at 1. It is closed at once, the
  // event keeps its state, and the diagnostic names event and state.
  EXPECT_EQ(t.status(), 0) << "ended in the frame it started";
  EXPECT_EQ(t.state(300), 0);
  EXPECT_TRUE(t.diagnosed("event 300 state 0: the action has nothing left that ends it"));
  EXPECT_FALSE(t.sprite("Map2/Mute").actionRunning());
}

}  // namespace

namespace {

// The game after one step of operation `op` run on map 1's first event object other than
// event 2, with event `a` = 2 in state `state`, item 1 carried and the game cleared (so that
// the conditional operations act), a second later; without event 2's own row and objects.
std::string afterStep(game::ActionOp op, int state) {
  gamescreen_test::GameWorld t;
  t.startGame(1);
  t.record().clearFlag = 1;
  t.ui().itemGet(t.root().escapeItemDataManager()->getItemData(1));
  t.setState(2, state);
  game::EventSpriteCommon* sprite = nullptr;
  for (const auto& object : t.map()->eventList) {
    auto* candidate = object->getComponent<game::EventSpriteCommon>();
    // Event 2 is passed over because its state is what the two runs vary; the step has to run on
    // an object whose own event is the same in both.
    if (sprite == nullptr && candidate->myEventNo != 2) {
      sprite = candidate;
    }
  }
  const game::ActionStep step{op, "Act1", 2, 1, 1, 1, 0.5f};
  // The entry is made for this sprite's event alone, from state 0 to every state, with the one
  // step in it, so no entry of the real script takes part.
  sprite->runSteps({sprite->myEventNo, sprite->myEventNo, 0, game::kEveryState, 1, {step}});
  t.step(60);
  game::GameStateCapture capture = game::captureGameState(t.world);
  // The captured rows are indexes into event_list. Event 2 was put into different states by the
  // caller, so its own row would make every pair of runs differ, whatever the operation did.
  std::erase_if(capture.rows,
                [&t](std::uint32_t row) { return t.events().event_list[row]->eventNo == 2; });
  // Nor how event 2's own objects show: a step that lays the view out again shows them by
  // their rows.
  for (std::size_t k = 0; k < t.map()->eventList.size(); ++k) {
    if (t.map()->eventList[k]->getComponent<game::EventSpriteCommon>()->myEventNo == 2) {
      // Set to 0 and not removed, because the entries are matched to the map's event list by
      // position and the later ones must keep their places.
      capture.screen->objects[k] = 0;
    }
  }
  return game::gameStateText(capture);
}

// Each operation declares whether what it does depends on the state of event `a`: run with
// event 2 (nothing in states 0 and 2, a pick-up in state 1) in two states, a step leaves the
// game otherwise alike exactly when it declares that it reads the event.
TEST(EventActionScript, EveryOperationDeclaresWhetherItReadsAnotherEvent) {
  for (const game::ActionOp op : game::kActionOps) {
    // The check works in both directions. An operation that gives different games without
    // declaring the read fails, and so does one that declares it but leaves the same game in both
    // runs.
    const bool differs = afterStep(op, 0) != afterStep(op, 1);
    EXPECT_EQ(differs, game::actionOpReach(op).readsEventA) << "operation " << static_cast<int>(op);
  }
}

}  // namespace
