/*
 * Checks the Animator, which moves between the named states of a controller read from JSON, by
 * looking at its current state, its triggers, the alpha it writes and the events it fires.
 * FadeWorld supplies the clips, the controller text and an object carrying an Animator; most tests
 * then set a controller, set triggers or play states, and run frames of 1/60 s. A trigger waits
 * for the next advance while play() acts at once, so the order of these calls and of t.frames()
 * decides the outcome. Other tests cover faulty controller files, scenes with an Animator, and the
 * animation snapshot.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_snapshot.h"
#include "tests/engine/animation_test_support.h"

namespace {

using animtest::AnimWorld;
using animtest::Log;

// A fade view: "Clear" holds; "Fade1" and "Fade3" darken it once and end with an event;
// "Fade1" leads back to "Clear" on its own; "Fade5" can be reached from any state.
const char* kFadeView = R"({
  "defaultState": "Clear",
  "states": [
    {"name": "Clear", "clip": "Anim/Fade/Clear"},
    {"name": "Fade1", "clip": "Anim/Fade/Out", "next": "Clear"},
    {"name": "Fade3", "clip": "Anim/Fade/Out"},
    {"name": "Fade5", "clip": "Anim/Fade/Out"},
    {"name": "Empty"}
  ],
  "transitions": [
    {"from": "Clear", "trigger": "Fade1", "to": "Fade1"},
    {"from": "Clear", "trigger": "Fade3", "to": "Fade3"},
    {"trigger": "Fade5", "to": "Fade5"}
  ]})";

// The tint, the sink and the animator share one object: the "color" curves write to the tint, and
// the "mark" events go to the sink. No controller is set here, so each test chooses which one to
// use and when.
struct FadeWorld : AnimWorld {
  FadeWorld() {
    anim("Fade/View", kFadeView);
    // A single key gives a constant value, and looping keeps the state from ever ending.
    anim("Fade/Clear", R"({"duration": 1, "wrap": "loop", "curves": [
      {"property": "color", "keys": [{"t": 0, "v": [0, 0, 0, 0]}]}]})");
    // Alpha climbs from 0 to 1 in 0.5 s, so it is twice the seconds spent in the state. The event
    // sits on the last instant, and without a "wrap" the clip ends there.
    anim("Fade/Out", R"({"duration": 0.5, "curves": [
      {"property": "color", "keys": [{"t": 0, "v": [0, 0, 0, 0]}, {"t": 0.5, "v": [0, 0, 0, 1]}]}],
      "events": [{"t": 0.5, "handler": "mark", "arg": "endFade"}]})");
    engine::GameObject& object = world.createObject("FadeView");
    tint = &object.addComponent<animtest::Tint>();
    object.addComponent<animtest::EventSink>();
    animator = &object.addComponent<engine::Animator>();
  }
  float alpha() const { return tint->value.a; }

  // Both pointers refer to components owned by the FadeView object and are valid only while it
  // lives. The tests that load a scene look up their own object instead.
  animtest::Tint* tint = nullptr;
  engine::Animator* animator = nullptr;
};

TEST(Animator, EntersTheDefaultStateAtTheFirstAdvance) {
  FadeWorld t;
  ASSERT_TRUE(t.animator->setController("Anim/Fade/View")) << t.diagnosticsText();
  // Setting the controller enters no state by itself, so the name is still empty here.
  EXPECT_EQ(t.animator->currentStateName(), "");
  EXPECT_EQ(t.tint->value, (engine::Color{0, 0, 0, 0}));
  t.frames(1);
  EXPECT_EQ(t.animator->currentStateName(), "Clear");
  EXPECT_TRUE(t.animator->isPlaying());
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(Animator, TriggersFireTransitionsAtTheNextAdvance) {
  struct Case {
    const char* what;
    const char* start;  // played by name first; null: the default state
    std::vector<const char*> triggers;
    std::string expectedState;
    std::vector<std::string> stillSet;
  };
  // In the fourth case both triggers match from Clear. Fade1's transition comes first in the
  // controller and wins although Fade3 was set earlier, and Fade3 stays set because only the
  // trigger that fires is used up.
  const Case cases[] = {
      {"from the current state", nullptr, {"Fade3"}, "Fade3", {}},
      {"from any state", "Fade3", {"Fade5"}, "Fade5", {}},
      {"unmatched trigger stays set", "Fade3", {"Fade1"}, "Fade3", {"Fade1"}},
      {"one transition per advance, first in file order",
       nullptr,
       {"Fade3", "Fade1"},
       "Fade1",
       {"Fade3"}},
      {"setting twice is setting once", nullptr, {"Fade3", "Fade3"}, "Fade3", {}},
  };
  for (const Case& c : cases) {
    FadeWorld t;
    t.animator->setController("Anim/Fade/View");
    // Enters Clear, so that the cases without a start have a current state to leave.
    t.frames(1);
    if (c.start != nullptr) {
      ASSERT_TRUE(t.animator->play(c.start)) << c.what;
    }
    for (const char* trigger : c.triggers) {
      t.animator->setTrigger(trigger);
    }
    EXPECT_EQ(t.animator->currentStateName(), c.start ? c.start : "Clear") << c.what;
    t.frames(1);
    EXPECT_EQ(t.animator->currentStateName(), c.expectedState) << c.what;
    // All three are checked, so a trigger that fired but still reads as set is caught too.
    for (const char* trigger : {"Fade1", "Fade3", "Fade5"}) {
      bool expected = std::find(c.stillSet.begin(), c.stillSet.end(), trigger) != c.stillSet.end();
      EXPECT_EQ(t.animator->isTriggerSet(trigger), expected) << c.what << ": " << trigger;
    }
  }
}

TEST(Animator, AnUnmatchedTriggerFiresOnceAStateHasItsTransition) {
  FadeWorld t;
  t.animator->setController("Anim/Fade/View");
  t.animator->play("Fade3");
  t.animator->setTrigger("Fade1");
  // One second is twice the clip's length, so neither waiting nor the end of the state uses up the
  // trigger.
  t.frames(60);
  EXPECT_EQ(t.animator->currentStateName(), "Fade3") << "Fade3 has no way out by Fade1";
  t.animator->play("Clear");
  t.frames(1);
  EXPECT_EQ(t.animator->currentStateName(), "Fade1");
  // Set and reset with no frame between, then back to Clear, the one state that Fade3 could lead
  // out of.
  t.animator->setTrigger("Fade3");
  t.animator->resetTrigger("Fade3");
  t.animator->play("Clear");
  t.frames(1);
  EXPECT_EQ(t.animator->currentStateName(), "Clear") << "a reset trigger is gone";
}

TEST(Animator, AOnceStateEndsWithItsEventThenFollowsItsNextState) {
  FadeWorld t;
  t.animator->setController("Anim/Fade/View");
  t.frames(1);
  t.animator->setTrigger("Fade1");
  // The trigger fires at the start of this advance and the frame's time is then spent in Fade1:
  // (1/60) / 0.5 = 1/30.
  t.frames(1);
  EXPECT_EQ(t.animator->currentStateName(), "Fade1");
  EXPECT_NEAR(t.alpha(), 1.0 / 30, 1e-4) << "the new state plays the frame it was entered in";
  // 1 + 29 = 30 frames, exactly 0.5 s. In that last frame the event fires, the state moves on to
  // Clear, and Clear's first frame puts alpha back to 0.
  t.frames(29);
  EXPECT_EQ(t.log, (Log{"sink:mark endFade"}));
  EXPECT_EQ(t.animator->currentStateName(), "Clear");
  EXPECT_FLOAT_EQ(t.alpha(), 0.0f) << "the next state's first frame at once";
  // A once state without a next state stays, at its last frame.
  t.animator->setTrigger("Fade3");
  // Twice the clip's length, yet the log gains just one more endFade: the ended state does not
  // repeat.
  t.frames(60);
  EXPECT_EQ(t.animator->currentStateName(), "Fade3");
  EXPECT_FALSE(t.animator->isPlaying());
  EXPECT_FLOAT_EQ(t.alpha(), 1.0f);
  EXPECT_EQ(t.log, (Log{"sink:mark endFade", "sink:mark endFade"}));
}

TEST(Animator, PlaysAStateByName) {
  FadeWorld t;
  t.animator->setController("Anim/Fade/View");
  // No frame has run, so the default state was never entered; play() does not depend on it.
  ASSERT_TRUE(t.animator->play("Fade5"));
  EXPECT_EQ(t.animator->currentStateName(), "Fade5");
  EXPECT_FLOAT_EQ(t.alpha(), 0.0f);
  // 0.25 s of a 0.5 s fade gives alpha 0.5.
  t.frames(15);
  EXPECT_NEAR(t.alpha(), 0.5, 1e-3);
  EXPECT_TRUE(t.animator->play("Empty")) << "a state without a clip holds the object still";
  t.frames(15);
  EXPECT_NEAR(t.alpha(), 0.5, 1e-3);
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();

  EXPECT_FALSE(t.animator->play("h_fade9"));
  EXPECT_EQ(t.animator->currentStateName(), "Empty");
  EXPECT_TRUE(t.world.diagnostics().contains("\"FadeView\"")) << t.diagnosticsText();
  EXPECT_TRUE(t.world.diagnostics().contains("\"h_fade9\"")) << t.diagnosticsText();
}

TEST(Animator, WithoutAControllerNothingAdvances) {
  FadeWorld t;
  t.animator->setController("Anim/Fade/View");
  t.animator->play("Fade5");
  // 3 frames bring alpha to 0.05 / 0.5 = 0.1, which is neither the first nor the last value of the
  // fade, so both a reset and a jump to the end would show.
  t.frames(3);
  t.animator->setTrigger("Fade1");
  t.animator->clearController();
  EXPECT_FALSE(t.animator->hasController());
  EXPECT_EQ(t.animator->currentStateName(), "");
  float held = t.alpha();
  t.animator->setTrigger("Fade5");
  // A full second would finish the fade and log its event if the old state or a trigger were still
  // at work.
  t.frames(60);
  EXPECT_FLOAT_EQ(t.alpha(), held);
  EXPECT_TRUE(t.log.empty());
  EXPECT_FALSE(t.animator->play("Fade5")) << "no controller, no states";
  // A controller set again starts from its default state, with no old triggers.
  t.animator->setController("Anim/Fade/View");
  // Fade5 can be entered from any state, so a leftover trigger would lead to Fade5 in place of
  // Clear.
  EXPECT_FALSE(t.animator->isTriggerSet("Fade5"));
  t.frames(1);
  EXPECT_EQ(t.animator->currentStateName(), "Clear");
}

TEST(Animator, AControllerClearedBeforeTheFirstFrameMovesNothing) {
  FadeWorld t;
  t.files.add("Scenes/Map.json", R"({"objects": [{"id": 1, "name": "Door", "components": [
    {"type": "Animator", "controller": "Anim/Fade/View"}, {"type": "Animation"}]}]})");
  ASSERT_TRUE(t.world.loadSceneNow("Map")) << t.diagnosticsText();
  auto* door = t.world.findObject("Door")->getComponent<engine::Animator>();
  EXPECT_TRUE(door->hasController());
  door->clearController();
  // The default state is entered with the first advance, and by then there is no controller to
  // take it from.
  t.frames(5);
  EXPECT_EQ(door->currentStateName(), "");
}

TEST(Animator, ASceneControllerWithALongPathLoads) {
  FadeWorld t;
  // The full path has 31 characters, against 14 for "Anim/Fade/View". That is more than common
  // std::string implementations store inline, so its text lives on the heap.
  t.anim("Fade/LongerFolderName/View", kFadeView);
  // Door needs the sink because the fade clips call "mark". Without it the load would report an
  // event that no component takes, and the diagnostics would not be empty.
  t.files.add("Scenes/Map.json", R"({"objects": [{"id": 1, "name": "Door", "components": [
    {"type": "EventSink"}, {"type": "Animator", "controller": "Anim/Fade/LongerFolderName/View"}]}]})");
  ASSERT_TRUE(t.world.loadSceneNow("Map")) << t.diagnosticsText();
  EXPECT_TRUE(t.world.findObject("Door")->getComponent<engine::Animator>()->hasController());
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(Animator, BadControllersAreReportedWithTheFileAndTheField) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> mentions;
  };
  // States and transitions are numbered from 1, as are lines and columns. In the second case 2e308
  // is above the largest double, about 1.8e308, and begins at the 22nd character of its line,
  // hence "column 22".
  const Case cases[] = {
      {"not JSON", "{\n\n \"states\": ]", {"Anim/Ctl.json", "line 3 column"}},
      {"number beyond a double",
       R"({"states": [{"name": 2e308}]})",
       {"Anim/Ctl.json", "line 1 column 22", "2e308", "out of range"}},
      {"no states", R"({"states": []})", {"Anim/Ctl.json", "field states"}},
      {"unnamed state", R"({"states": [{"clip": "Anim/Fade/Out"}]})", {"state #1, field name"}},
      {"twin states", R"({"states": [{"name": "A"}, {"name": "A"}]})", {"state #2, field name"}},
      {"unknown next",
       R"({"states": [{"name": "A", "next": "B"}]})",
       {"state #1 \"A\", field next"}},
      {"unknown default",
       R"({"defaultState": "Z", "states": [{"name": "A"}]})",
       {"field defaultState"}},
      {"transition to nowhere",
       R"({"states": [{"name": "A"}], "transitions": [{"trigger": "Fade1", "to": "B"}]})",
       {"transition #1, field to"}},
      {"transition from nowhere",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "trigger": "T", "to": "A"}]})",
       {"transition #1, field from"}},
      {"transition without trigger",
       R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
       {"transition #1, field trigger"}},
      {"unknown field", R"({"states": [{"name": "A", "speed": 2}]})", {"state #1, field speed"}},
  };
  for (const Case& c : cases) {
    FadeWorld t;
    t.anim("Ctl", c.text);
    EXPECT_FALSE(t.animator->setController("Anim/Ctl")) << c.what;
    EXPECT_FALSE(t.animator->hasController()) << c.what;
    // Setting the same bad file again fails again, but the count of one below shows that it is
    // reported only the first time.
    EXPECT_FALSE(t.animator->setController("Anim/Ctl")) << c.what;
    ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << c.what << "\n" << t.diagnosticsText();
    const engine::Diagnostic& d = t.world.diagnostics().entries()[0];
    for (const std::string& mention : c.mentions) {
      EXPECT_NE((d.where + " " + d.what).find(mention), std::string::npos)
          << c.what << ": " << d.where << " / " << d.what << " lacks " << mention;
    }
  }
}

TEST(Animator, ReportsEventsOfItsClipsThatNoComponentTakes) {
  FadeWorld t;
  t.anim("Fade/Broken", R"({"duration": 0.5, "events": [{"t": 0.5, "handler": "endFade1"}]})");
  t.anim("Ctl", R"({"states": [{"name": "A", "clip": "Anim/Fade/Broken"}]})");
  t.animator->setController("Anim/Ctl");
  // The report comes with setController(), before a frame has run.
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << t.diagnosticsText();
  EXPECT_TRUE(t.world.diagnostics().contains("Anim/Fade/Broken.json, event #1 \"endFade1\""))
      << t.diagnosticsText();
  t.frames(40);
  EXPECT_TRUE(t.log.empty());
}

TEST(AnimationSnapshot, ListsAnimatorStatesAndTriggers) {
  FadeWorld t;
  t.animator->setController("Anim/Fade/View");
  t.frames(1);
  t.animator->setTrigger("Fade1");
  // The first of these frames uses up the trigger and enters Fade1, the 30th ends it and goes on
  // to Clear, and the 31st stays there. A trigger that was still set would add a fourth start.
  t.frames(31);
  nlohmann::json record = engine::animationSnapshot(t.world);
  std::vector<std::string> started;
  for (const auto& s : record["started"]) {
    started.push_back(s["state"].get<std::string>() + " by " + s["cause"].get<std::string>());
    EXPECT_EQ(s["object"], "FadeView");
    EXPECT_EQ(s["component"], "Animator");
  }
  EXPECT_EQ(started,
            (std::vector<std::string>{"Clear by default", "Fade1 by trigger", "Clear by next"}));
  // Fade1 is listed although it has already fired: the record holds triggers that were set, not
  // just those still waiting.
  EXPECT_EQ(record["triggers"],
            nlohmann::json::parse(R"([{"object": "FadeView", "trigger": "Fade1"}])"));
}

}  // namespace
