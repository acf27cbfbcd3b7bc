/*
 * Drives AnimationPlayer through an in-memory world and checks poses, events and diagnostics after
 * exact numbers of frames. The tests write clips as JSON text into the world, build a player on an
 * object or load a scene that holds one, start a state, and let t.frames(n) advance time by n/60
 * s. Poses are read back from the object's transform, while fired events reach t.log through
 * EventSink components and the global gLog pointer. AnimWorld sets that one pointer when built and
 * clears it when destroyed, so two worlds must not be alive at once; the table-driven tests build
 * theirs inside the loop.
 */
#include "engine/animation/animation_player.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_snapshot.h"
#include "tests/engine/animation_test_support.h"

namespace {

using animtest::AnimWorld;
using animtest::expectNear;
using animtest::Log;
using engine::Vec3;

// Moves x from 0 to 10 over one second, with the given wrap mode.
std::string slide(const std::string& wrap) {
  // The keys cover 10 units in one second, so x is ten times the clip's position in seconds: 0.25
  // s gives 2.5. `wrap` is pasted into the JSON without escaping, so pass a plain mode name.
  return R"({"duration": 1, "wrap": ")" + wrap + R"(", "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]}]})";
}

// Reads the local position, so the transform of a parent does not enter the result.
float x(engine::AnimationPlayer& player) {
  return player.gameObject().transform().localPosition().x;
}

TEST(AnimationPlayer, PlayAppliesTheFirstFrameAtOnceAndAdvancesWithTheFrames) {
  AnimWorld t;
  t.anim("Drawer/Open", R"({"duration": 1, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [3, 0, 0]}, {"t": 1, "v": [13, 0, 0]}]}]})");
  // The curve begins at 3 and not at 0, so the check right after play() can tell a pose written by
  // the clip from an object resting at the origin.
  engine::AnimationPlayer& player = t.player("Drawer", {{"Open", "Anim/Drawer/Open"}});
  EXPECT_FALSE(player.isPlaying());
  ASSERT_TRUE(player.play("Open")) << t.diagnosticsText();
  EXPECT_FLOAT_EQ(x(player), 3.0f) << "the first frame, in the call";
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(player.isPlaying("Open"));
  EXPECT_FALSE(player.isPlaying("Close"));
  // 30 frames are 0.5 s, halfway along the curve: 3 + 10 * 0.5 = 8.
  t.frames(30);
  EXPECT_NEAR(x(player), 8.0f, 1e-3);
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(AnimationPlayer, WrapModes) {
  struct Case {
    const char* wrap;
    int frames;
    float expectedX;
    bool playing;
  };
  // 75 frames are 1.25 s: a loop has wrapped to 0.25 s and shows 2.5, while a pingpong is on its
  // way back at 0.75 s and shows 7.5. After their end, once and clamp both rest at 10 and differ
  // only in isPlaying().
  const Case cases[] = {
      {"once", 30, 5, true},        {"once", 60, 10, false},     {"once", 90, 10, false},
      {"loop", 60, 0, true},        {"loop", 75, 2.5, true},     {"loop", 150, 5, true},
      {"clamp", 60, 10, true},      {"clamp", 200, 10, true},    {"pingpong", 30, 5, true},
      {"pingpong", 60, 10, true},   {"pingpong", 75, 7.5, true}, {"pingpong", 120, 0, true},
      {"pingpong", 135, 2.5, true},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the pose of one mode, and its clip under the same path, out
    // of the next.
    AnimWorld t;
    t.anim("Slide", slide(c.wrap));
    engine::AnimationPlayer& player = t.player("Box", {{"Slide", "Anim/Slide"}});
    ASSERT_TRUE(player.play("Slide")) << t.diagnosticsText();
    t.frames(c.frames);
    std::string what = std::string(c.wrap) + " after " + std::to_string(c.frames) + " frames";
    EXPECT_NEAR(x(player), c.expectedX, 1e-3) << what;
    EXPECT_EQ(player.isPlaying(), c.playing) << what;
  }
}

TEST(AnimationPlayer, PlayingReplacesTheStateBeforeAndStopHolds) {
  AnimWorld t;
  t.anim("A", R"({"duration": 1, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]},
    {"property": "scale", "keys": [{"t": 0, "v": [2, 2, 2]}]}],
    "events": [{"t": 0.5, "handler": "mark", "arg": "A"}]})");
  t.anim("B", R"({"duration": 1, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 5, 0]}, {"t": 1, "v": [0, 15, 0]}]}],
    "events": [{"t": 0.5, "handler": "mark", "arg": "B"}]})");
  engine::AnimationPlayer& player = t.player("Box", {{"A", "Anim/A"}, {"B", "Anim/B"}});
  player.play("A");
  // 15 frames are 0.25 s, so A stands at x = 2.5 with its event at 0.5 s still ahead.
  t.frames(15);
  ASSERT_TRUE(player.play("B"));
  EXPECT_FALSE(player.isPlaying("A"));
  EXPECT_TRUE(player.isPlaying("B"));
  engine::Transform& transform = player.gameObject().transform();
  expectNear(transform.localPosition(), {0, 5, 0}, "B's first frame replaces A's pose");
  expectNear(transform.localScale(), {2, 2, 2}, "what B does not animate stays as A left it");
  // 0.75 s into B is past its event at 0.5 s but short of its end at 1 s, so it is stop(), not the
  // end of the clip, that makes isPlaying() false below.
  t.frames(45);
  EXPECT_EQ(t.log, (Log{"sink:mark B"})) << "A's event never fires once B replaced it";
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  // B moves y by 10 units a second. Ten more frames of play would shift it by about 1.67, far more
  // than the 1e-4 that expectNear allows.
  Vec3 held = transform.localPosition();
  t.frames(10);
  expectNear(transform.localPosition(), held, "a stopped player holds its pose");
  // stop() keeps the state's name, so a name returned here does not mean that the state is
  // playing.
  EXPECT_EQ(player.currentStateName(), "B");
}

TEST(AnimationPlayer, UnknownStateIsReportedAndChangesNothing) {
  AnimWorld t;
  t.anim("Slide", slide("once"));
  // With a parent the player has a path of two names, and the diagnostic must quote that whole
  // path, not just "Drawer".
  engine::GameObject& parent = t.world.createObject("Map1");
  engine::AnimationPlayer& player = t.player("Drawer", {{"Slide", "Anim/Slide"}}, &parent);
  player.play("Slide");
  // 0.1 s into the clip x is 1, so a failed play() that rewound the running state would show up as
  // a changed x.
  t.frames(6);
  float before = x(player);
  EXPECT_FALSE(player.play("Act9"));
  EXPECT_TRUE(player.isPlaying("Slide"));
  EXPECT_FLOAT_EQ(x(player), before);
  // An ASSERT, because the next statement indexes entry 0 and must not run on an empty list.
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u);
  const engine::Diagnostic& d = t.world.diagnostics().entries()[0];
  EXPECT_NE(d.where.find("\"Map1/Drawer\""), std::string::npos) << d.where;
  EXPECT_NE(d.what.find("\"Act9\""), std::string::npos) << d.what;
}

TEST(AnimationPlayer, DisabledPlayerNeitherAdvancesNorFiresEvents) {
  AnimWorld t;
  t.anim("Slide", R"({"duration": 1, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]}],
    "events": [{"t": 0.25, "handler": "ping"}]})");
  engine::AnimationPlayer& player = t.player("Box", {{"Slide", "Anim/Slide"}});
  player.play("Slide");
  // 6 frames are 0.1 s, short of the event at 0.25 s.
  t.frames(6);
  player.setEnabled(false);
  float held = x(player);
  // Half a second is enough to cross the event if the disabled player still counted time.
  t.frames(30);
  EXPECT_FLOAT_EQ(x(player), held);
  EXPECT_TRUE(t.log.empty());
  EXPECT_TRUE(player.isPlaying()) << "disabled, not stopped";
  player.setEnabled(true);
  t.frames(9);  // 0.1 + 0.15 s: reaches the event
  // This is the pose at 0.25 s. Had the 30 disabled frames counted, the clip would be at 0.75 s
  // and x at 7.5.
  EXPECT_NEAR(x(player), 2.5, 1e-3);
  EXPECT_EQ(t.log, (Log{"sink:ping"}));
  // An inactive object's player holds too.
  player.gameObject().setActive(false);
  // Six frames of play would add 1 to x.
  t.frames(6);
  EXPECT_NEAR(x(player), 2.5, 1e-3);
}

TEST(AnimationPlayer, SceneFieldsPlayTheDefaultStateWhenTheObjectWakes) {
  AnimWorld t;
  t.anim("Lamp/Glow", slide("loop"));
  t.anim("Lamp/Off", R"({"duration": 0, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [-1, 0, 0]}]}]})");
  // Glow is listed second, so playing it shows that defaultState picks a state by name and not by
  // its place. The object Still leaves out playAutomatically and has to stay at rest.
  t.files.add("Scenes/Room.json", R"({"objects": [
    {"id": 1, "name": "Lamp", "components": [{"type": "Animation", "playAutomatically": true,
      "defaultState": "Glow",
      "states": [{"name": "Off", "clip": "Anim/Lamp/Off"}, {"name": "Glow", "clip": "Anim/Lamp/Glow"}]}]},
    {"id": 2, "name": "Still", "components": [{"type": "Animation",
      "states": [{"name": "Off", "clip": "Anim/Lamp/Off"}]}]}
  ]})");
  ASSERT_TRUE(t.world.loadSceneNow("Room")) << t.diagnosticsText();
  auto* lamp = t.world.findObject("Lamp")->getComponent<engine::AnimationPlayer>();
  auto* still = t.world.findObject("Still")->getComponent<engine::AnimationPlayer>();
  // The default state is already playing when the load returns, before a frame has run.
  EXPECT_TRUE(lamp->isPlaying("Glow"));
  EXPECT_FALSE(still->isPlaying());
  t.frames(30);
  EXPECT_NEAR(x(*lamp), 5, 1e-3);

  // A state that is not {"name", "clip"} refuses the scene.
  t.files.add("Scenes/Bad.json", R"({"objects": [{"id": 1, "name": "Lamp", "components": [
    {"type": "Animation", "states": [{"name": "Off"}]}]}]})");
  EXPECT_FALSE(t.world.loadSceneNow("Bad"));
  EXPECT_TRUE(t.world.diagnostics().contains("field states")) << t.diagnosticsText();
}

TEST(AnimationEvents, FireInTimeOrderFromTheStartToTheEndOfAOnceClip) {
  AnimWorld t;
  // Listed out of order on purpose; 0.30 and 0.31 fall into one 1/60 s frame.
  t.anim("Act1", R"({"duration": 1, "events": [
    {"t": 1, "handler": "mark", "arg": "end"},
    {"t": 0.31, "handler": "count", "arg": 2},
    {"t": 0.30, "handler": "count", "arg": 1},
    {"t": 0, "handler": "mark", "arg": "start"}]})");
  engine::AnimationPlayer& player = t.player("Box", {{"Act1", "Anim/Act1"}});
  player.play("Act1");
  EXPECT_TRUE(t.log.empty()) << "events at 0 fire with the first advance, not in play()";
  // The first advance includes its own start time, so the event at 0 fires here.
  t.frames(1);
  EXPECT_EQ(t.log, (Log{"sink:mark start"}));
  t.frames(18);  // 19/60 = 0.3167 s
  EXPECT_EQ(t.log, (Log{"sink:mark start", "sink:count 1", "sink:count 2"}));
  // 1 + 18 + 41 = 60 frames. The event at the very end fires in the same frame in which the clip
  // stops.
  t.frames(41);  // exactly one second
  EXPECT_EQ(t.log.back(), "sink:mark end");
  EXPECT_FALSE(player.isPlaying());
  t.frames(30);
  EXPECT_EQ(t.log.size(), 4u) << "every event fires once";
}

TEST(AnimationEvents, LoopAndPingPongFireEachEventOncePerPass) {
  struct Case {
    const char* wrap;
    int frames;
    Log expected;
    double duration = 1;
  };
  // In seconds, the first case runs to 2.017 and fires at 0, 0.5, 1, 1.5 and 2; one frame fewer
  // would miss the last, as a cycle's start event waits for the frame after the wrap. The second
  // runs to 0.667 and fires at 0, 0.2, 0.31, 0.51 and 0.62. The third runs to 2.5 and fires at 0,
  // 0.5, 1.5, 2 and 2.5, so the turn at 2 s gives the event at 0 once, not once for each
  // direction.
  const Case cases[] = {
      // Start 0, 0.5; second cycle: 0 (at 1 s, with the next frame), 0.5; third cycle's 0.
      {"loop",
       121,
       {"sink:count 0", "sink:count 5", "sink:count 0", "sink:count 5", "sink:count 0"}},
      // A cycle of 0.31 s ends inside a frame: the next cycle's events fire in that frame.
      {"loop",
       40,
       {"sink:count 0", "sink:count 2", "sink:count 0", "sink:count 2", "sink:count 0"},
       0.31},
      // Forward 0, 0.5; back 0.5, 0; forward 0.5.
      {"pingpong",
       150,
       {"sink:count 0", "sink:count 5", "sink:count 5", "sink:count 0", "sink:count 5"}},
  };
  for (const Case& c : cases) {
    AnimWorld t;
    // A clip of 0.31 s has no room for an event at 0.5 s, so its second event moves to 0.2 s. The
    // number is in tenths of a second and doubles as the handler's argument: 2 is placed at 0.2 s
    // and logs "sink:count 2".
    const int second = c.duration < 1 ? 2 : 5;
    t.anim("Blink", R"({"duration": )" + std::to_string(c.duration) + R"(, "wrap": ")" + c.wrap +
                        R"(", "events": [{"t": 0, "handler": "count", "arg": 0},
                        {"t": )" +
                        std::to_string(second / 10.0) + R"(, "handler": "count", "arg": )" +
                        std::to_string(second) + "}]}");
    t.player("Box", {{"Blink", "Anim/Blink"}}).play("Blink");
    t.frames(c.frames);
    EXPECT_EQ(t.log, c.expected) << c.wrap;
  }
}

TEST(AnimationEvents, EveryComponentWithTheHandlerIsCalledAndObjectArgumentsResolve) {
  AnimWorld t;
  t.anim("Act1", R"({"duration": 1, "events": [
    {"t": 0.1, "handler": "ping"},
    {"t": 0.2, "handler": "target", "arg": {"object": "Lid/Knob"}},
    {"t": 0.3, "handler": "target", "arg": {"object": ""}}]})");
  // Built by hand because t.player() adds a single sink named "sink", and this test needs two that
  // can be told apart in the log.
  engine::GameObject& box = t.world.createObject("Box");
  engine::GameObject& lid = t.world.createObject("Lid", &box);
  t.world.createObject("Knob", &lid);
  box.addComponent<animtest::EventSink>().name = "first";
  box.addComponent<animtest::EventSink>().name = "second";
  auto& player = box.addComponent<engine::AnimationPlayer>();
  player.addState("Act1", "Anim/Act1");
  player.play("Act1");
  // 20 frames are 0.33 s, past all three events.
  t.frames(20);
  // Both sinks take an event, in the order they were added, before the next event is handled.
  // Object paths start at the player's own object: "Lid/Knob" finds the grandchild of Box, and the
  // empty path is Box itself.
  EXPECT_EQ(t.log, (Log{"first:ping", "second:ping", "first:target Knob", "second:target Knob",
                        "first:target Box", "second:target Box"}));
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(AnimationEvents, AHandlerThatDestroysItsObjectEndsThePlayerSafely) {
  struct Case {
    const char* what;
    const char* handler;
  };
  // Destroying is deferred to the end of the frame; a scene loaded at once frees the object
  // inside the handler.
  const Case cases[] = {{"deferred destroy", "destroySelf"}, {"scene loaded at once", "loadOther"}};
  for (const Case& c : cases) {
    AnimWorld t;
    t.files.add("Scenes/Other.json", R"({"objects": [{"id": 1, "name": "Elsewhere"}]})");
    // "after" shares the time 0.1 s with the handler that ends the object, so it tests the rest of
    // that same frame; "later" tests the frames that follow. Neither may appear in the log.
    t.anim("Act1", std::string(R"({"duration": 1, "wrap": "loop", "events": [
      {"t": 0.1, "handler": ")") +
                       c.handler + R"("},
      {"t": 0.1, "handler": "mark", "arg": "after"},
      {"t": 0.5, "handler": "mark", "arg": "later"}]})");
    // The Ref turns false once the player is gone, so the test can ask about it after the frames,
    // when a plain reference would no longer be valid.
    engine::Ref<engine::AnimationPlayer> player(&t.player("Box", {{"Act1", "Anim/Act1"}}));
    // A second player after the first in the pass still advances in that frame.
    t.anim("Other",
           R"({"duration": 1, "events": [{"t": 0.1, "handler": "mark", "arg": "other"}]})");
    engine::AnimationPlayer& other = t.player("Survivor", {{"Other", "Anim/Other"}});
    // Without this mark, loading "Other" in the second case would remove Survivor together with
    // Box, and "sink:mark other" would be missing.
    t.world.markSurviveSceneLoads(other.gameObject());
    player->play("Act1");
    other.play("Other");
    // 40 frames are 0.67 s, past the "later" event at 0.5 s.
    t.frames(40);
    EXPECT_FALSE(player) << c.what;
    EXPECT_EQ(t.log, (Log{std::string("sink:") + c.handler, "sink:mark other"})) << c.what;
  }
}

TEST(AnimationEvents, AHandlerThatPlaysOrDisablesEndsTheRestOfTheFrame) {
  AnimWorld t;
  t.anim("Act1", R"({"duration": 0.5, "events": [
    {"t": 0.5, "handler": "playNext"}, {"t": 0.5, "handler": "mark", "arg": "dropped"}]})");
  t.anim("Next", R"({"duration": 0.5, "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [1, 0, 0]}, {"t": 0.5, "v": [2, 0, 0]}]}],
    "events": [{"t": 0, "handler": "mark", "arg": "next starts"},
               {"t": 0.5, "handler": "disablePlayer"}, {"t": 0.5, "handler": "ping"}]})");
  engine::AnimationPlayer& player = t.player("Box", {{"Act1", "Anim/Act1"}, {"Next", "Anim/Next"}});
  player.play("Act1");
  // 30 frames end at exactly 0.5 s, where both events of Act1 lie. playNext swaps the state in the
  // middle of that frame, so the second event belongs to a state that is no longer current and is
  // dropped.
  t.frames(30);
  EXPECT_EQ(t.log, (Log{"sink:playNext"}));
  EXPECT_TRUE(player.isPlaying("Next")) << "the end of a once clip does not stop the next state";
  // The play() call inside the handler has already applied Next's first frame, although Next's
  // event at 0 has not fired yet.
  EXPECT_FLOAT_EQ(x(player), 1.0f);
  t.frames(1);
  EXPECT_EQ(t.log.back(), "sink:mark next starts") << "the new state starts with the next frame";
  // Next has now had 41 frames, or 0.68 s, so both of its events at 0.5 s have come due. The log
  // must end with disablePlayer, since a ping fired after it would be the last entry.
  t.frames(40);
  EXPECT_EQ(t.log.back(), "sink:disablePlayer");
  EXPECT_FALSE(player.enabled());
}

TEST(AnimationEvents, UnknownHandlersAndWrongArgumentsAreReportedAtWakeAndSkipped) {
  struct Case {
    const char* what;
    const char* event;
    std::vector<std::string> mentions;
  };
  // Events are numbered from 1 in the messages. Each bad event is placed second, between two good
  // ones, hence "event #2".
  const Case cases[] = {
      {"unknown handler",
       R"({"t": 0.1, "handler": "endFade9"})",
       {"Anim/Act1.json", "event #2", "\"endFade9\"", "\"Map1/Box\"", "no component"}},
      {"text to an integer handler",
       R"({"t": 0.1, "handler": "count", "arg": "three"})",
       {"Anim/Act1.json", "event #2", "\"count\"", "\"Map1/Box\"", "a text"}},
      {"integer to a handler of objects",
       R"({"t": 0.1, "handler": "target", "arg": 4})",
       {"event #2", "\"target\"", "an integer"}},
      {"object to a text handler",
       R"({"t": 0.1, "handler": "mark", "arg": {"object": ""}})",
       {"event #2", "\"mark\"", "an object"}},
      {"missing object",
       R"({"t": 0.1, "handler": "target", "arg": {"object": "Lid"}})",
       {"event #2", "\"target\"", "no object \"Lid\""}},
  };
  for (const Case& c : cases) {
    AnimWorld t;
    t.anim("Act1", std::string(R"({"duration": 1, "events": [
      {"t": 0, "handler": "mark", "arg": "before"}, )") +
                       c.event + R"(, {"t": 0.2, "handler": "mark", "arg": "after"}]})");
    t.files.add("Scenes/Map1.json", R"({"objects": [
      {"id": 1, "name": "Map1"},
      {"id": 2, "name": "Box", "parent": 1, "components": [{"type": "EventSink"},
        {"type": "Animation", "states": [{"name": "Act1", "clip": "Anim/Act1"}]}]}]})");
    ASSERT_TRUE(t.world.loadSceneNow("Map1")) << c.what << t.diagnosticsText();
    // Loading the scene is enough to bring the report, before anything plays. A count of exactly
    // one also shows that the two good events raise nothing.
    ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << c.what << "\n" << t.diagnosticsText();
    const engine::Diagnostic& d = t.world.diagnostics().entries()[0];
    // Both texts are joined, so a mention may stand in either of them.
    for (const std::string& mention : c.mentions) {
      EXPECT_NE((d.where + " " + d.what).find(mention), std::string::npos)
          << c.what << ": " << d.where << " / " << d.what << " lacks " << mention;
    }
    t.world.findObject("Map1/Box")->getComponent<engine::AnimationPlayer>()->play("Act1");
    // 0.33 s carries the clip past the bad event at 0.1 s to the good one at 0.2 s, which must
    // still fire.
    t.frames(20);
    EXPECT_EQ(t.log, (Log{"sink:mark before", "sink:mark after"})) << c.what;
  }
}

// Logs its steps and starts a routine, to place the animation pass in the frame.
class FrameProbe : public engine::Component {
 public:
  // A routine started here with 0 runs in the same frame, after update() and ahead of the
  // animation pass. Each update() starts another one, so the expected log holds for a single
  // frame.
  void update() override {
    animtest::gLog->push_back("update");
    startRoutine(0, [] { animtest::gLog->push_back("routine"); });
  }
  void lateUpdate() override { animtest::gLog->push_back("lateUpdate"); }
};

TEST(AnimationEvents, FireBetweenRoutinesAndLateUpdate) {
  AnimWorld t;
  t.anim("Act1", R"({"duration": 1, "events": [{"t": 0, "handler": "ping"}]})");
  engine::AnimationPlayer& player = t.player("Box", {{"Act1", "Anim/Act1"}});
  player.gameObject().addComponent<FrameProbe>();
  player.play("Act1");
  t.frames(1);
  EXPECT_EQ(t.log, (Log{"update", "routine", "sink:ping", "lateUpdate"}));
}

TEST(AnimationSnapshot, ListsTheStatesStartedSinceTheLastCall) {
  AnimWorld t;
  t.anim("Slide", slide("once"));
  engine::GameObject& map = t.world.createObject("Map1");
  engine::AnimationPlayer& player =
      t.player("Drawer", {{"Default", "Anim/Slide"}, {"Act1", "Anim/Slide"}}, &map);
  // No frame runs between these calls, so the list has to record each start when it is made and
  // not just the state that a frame ends with.
  player.play("Default");
  player.play("Act1");
  player.play("Act7");  // unknown: not started
  nlohmann::json first = engine::animationSnapshot(t.world);
  EXPECT_EQ(first["started"], nlohmann::json::parse(R"([
      {"object": "Map1/Drawer", "component": "Animation", "state": "Default", "cause": "play"},
      {"object": "Map1/Drawer", "component": "Animation", "state": "Act1", "cause": "play"}])"));
  // With nothing to list, "triggers" is still written as an empty array, whereas "omitted" is left
  // out altogether.
  EXPECT_EQ(first["triggers"], nlohmann::json::array());
  EXPECT_FALSE(first.contains("omitted"));
  // Taking a snapshot empties the list of starts. The first result is therefore kept in a variable
  // for the checks above; calling again for each check would lose the entries.
  EXPECT_EQ(engine::animationSnapshot(t.world)["started"], nlohmann::json::array());
}

}  // namespace
