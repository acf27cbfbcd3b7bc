/*
 * Checks how animation clips are read from JSON, sampled at a time, applied to a tree of game
 * objects and cached by a world. The first two tests parse text straight into a clip and need no
 * clip file: one samples single curves, the other applies a whole clip to a root object whose
 * curves reach children by path. The last two go through a world, which loads clips by name from
 * its file system and records problems in its diagnostics. Their counts of reads and diagnostics
 * depend on which world made them, so each bad file gets a fresh world.
 */
#include "engine/animation/clip.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "tests/engine/animation_test_support.h"

namespace {

using animtest::AnimWorld;
using animtest::expectNear;
using animtest::Tint;
using engine::Vec3;

engine::Clip parsed(const std::string& text) {
  engine::Clip clip;
  auto error = engine::parseClip("Anim/Test.json", text, clip);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns a clip. A failed parse is recorded and the calling test goes
  // on.
  EXPECT_FALSE(error) << (error ? error->describe() : "");
  return clip;
}

TEST(Clip, SamplesLinearAndSteppedKeys) {
  engine::Clip clip = parsed(R"({"duration": 2, "curves": [
    {"property": "position", "keys": [{"t": 0.5, "v": [0, 0, 0]}, {"t": 1.5, "v": [10, -4, 2]}]},
    {"property": "scale", "interpolation": "step",
     "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 3, 4]}]},
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [1, 1, 1]},
                                      {"t": 1, "v": [5, 5, 5]}, {"t": 2, "v": [6, 6, 6]}]}
  ]})");
  struct Case {
    // Index into the clip's curves, in the order the JSON lists them.
    size_t curve;
    double t;
    Vec3 expected;
  };
  const Case cases[] = {
      {0, 0.0, {0, 0, 0}},  // before the first key: the first value
      {0, 1.0, {5, -2, 1}},  // halfway between the keys
      {0, 1.25, {7.5, -3, 1.5}},  // three quarters
      {0, 2.0, {10, -4, 2}},  // after the last key: the last value
      {1, 0.99, {1, 1, 1}},  // stepped: the earlier key until the next one
      {1, 1.0, {2, 3, 4}},  // stepped: the later key from its time on
      {2, 0.999, {0.999f, 0.999f, 0.999f}},
      {2, 1.0, {5, 5, 5}},  // two keys at one time: the value jumps there
      {2, 1.5, {5.5, 5.5, 5.5}},
  };
  for (const Case& c : cases) {
    // Four floats leave room for a colour. The curves here are positions and scales, so three are
    // compared. For curve 0 at 1.25, the share of the way is (1.25 - 0.5) / (1.5 - 0.5) = 0.75,
    // giving 7.5, -3 and 1.5.
    float v[4];
    clip.curves[c.curve].sample(c.t, v);
    expectNear({v[0], v[1], v[2]}, c.expected,
               "curve " + std::to_string(c.curve) + " at " + std::to_string(c.t));
  }
}

TEST(Clip, AppliesRotationPerAngleActiveAsStepsAndColourToTheFirstColoredComponent) {
  AnimWorld t;
  engine::GameObject& root = t.world.createObject("Drawer");
  engine::GameObject& lid = t.world.createObject("Lid", &root);
  engine::GameObject& knob = t.world.createObject("Knob", &lid);
  root.addComponent<animtest::EventSink>();  // has no colour: skipped
  Tint& first = root.addComponent<Tint>();
  Tint& second = root.addComponent<Tint>();
  // Paths are relative to the object the clip is applied to, and a curve without one acts on that
  // object itself. Lid/Missing names no object, and the colour curve listed after it must still
  // take effect.
  engine::Clip clip = parsed(R"({"duration": 1, "curves": [
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 360, 0]}]},
    {"path": "Lid", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.5, "v": false}]},
    {"path": "Lid/Knob", "property": "position",
     "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 2, 0]}]},
    {"path": "Lid/Missing", "property": "position", "keys": [{"t": 0, "v": [9, 9, 9]}]},
    {"property": "color", "keys": [{"t": 0, "v": "#000000"}, {"t": 1, "v": [1, 0.5, 0, 1]}]}
  ]})");

  clip.apply(root, 0.5);
  // 0 to 360 degrees per angle passes through 180, which a shortest-path blend would not.
  expectNear(root.transform().forward(), {0, 0, -1}, "half a turn about y");
  EXPECT_FALSE(lid.activeSelf()) << "active switches at its key, without blending";
  // The knob moves although its parent is inactive at this same time.
  expectNear(knob.transform().localPosition(), {0, 1, 0}, "a curve on a grandchild");
  // Halfway from black to (1, 0.5, 0, 1) is 0.5 red and 0.25 green. Alpha stays 1 because a colour
  // written with six hex digits is opaque.
  EXPECT_NEAR(first.value.r, 0.5, 1e-5);
  EXPECT_NEAR(first.value.g, 0.25, 1e-5);
  EXPECT_NEAR(first.value.a, 1.0, 1e-5);
  EXPECT_EQ(second.value, (engine::Color{0, 0, 0, 0})) << "only the first Colored component";

  // Going back in time must undo what the later time set: the lid, switched off by the call
  // before, has to be found while inactive and switched on again, as 0.25 lies before its key at
  // 0.5.
  clip.apply(root, 0.25);
  EXPECT_TRUE(lid.activeSelf());
  expectNear(root.transform().forward(), {1, 0, 0}, "a quarter turn about y");
  clip.apply(root, 1.0);
  expectNear(root.transform().forward(), {0, 0, 1}, "a whole turn");
}

TEST(Clip, BadFilesAreReportedOnceWithTheFileAndTheField) {
  struct Case {
    const char* what;
    const char* text;
    // Each of these must occur in the diagnostic's place or its text, joined by a space, so a case
    // does not fix which of the two carries it.
    std::vector<std::string> mentions;
  };
  // Curves, keys and events are numbered from one in the messages. Column 14 in the second case is
  // the minus sign, where the number starts.
  const Case cases[] = {
      {"not JSON", "{\"duration\": 1,\n  \"curves\": [,]}", {"Anim/Bad.json", "line 2 column"}},
      {"number beyond a double", "{\"duration\": -1e999}", {"Anim/Bad.json", "line 1 column 14"}},
      {"no duration", R"({"curves": []})", {"Anim/Bad.json", "field duration"}},
      {"negative duration", R"({"duration": -1})", {"field duration"}},
      {"unknown wrap", R"({"duration": 1, "wrap": "bounce"})", {"field wrap", "bounce"}},
      {"looping without length", R"({"duration": 0, "wrap": "loop"})", {"field duration"}},
      {"unknown clip field", R"({"duration": 1, "speed": 2})", {"field speed"}},
      {"unknown property",
       R"({"duration": 1, "curves": [{"property": "position", "keys": [{"t": 0, "v": [0,0,0]}]},
                                     {"property": "size", "keys": [{"t": 0, "v": 1}]}]})",
       {"curve #2", "field property", "size"}},
      {"value of the wrong shape",
       R"({"duration": 1, "curves": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}]}]})",
       {"curve #1", "keys: key #1, field v", "3 numbers"}},
      {"key past the end",
       R"({"duration": 1, "curves": [{"property": "active", "keys": [{"t": 2, "v": true}]}]})",
       {"curve #1", "key #1, field t", "outside"}},
      {"keys out of order",
       R"({"duration": 1, "curves": [{"property": "active",
           "keys": [{"t": 0.5, "v": true}, {"t": 0.2, "v": false}]}]})",
       {"key #2, field t", "time order"}},
      {"no keys",
       R"({"duration": 1, "curves": [{"property": "color", "keys": []}]})",
       {"curve #1, field keys"}},
      {"blended active curve",
       R"({"duration": 1, "curves": [{"property": "active", "interpolation": "linear",
           "keys": [{"t": 0, "v": true}]}]})",
       {"curve #1, field interpolation"}},
      {"empty path name",
       R"({"duration": 1, "curves": [{"path": "Lid//Knob", "property": "active",
           "keys": [{"t": 0, "v": true}]}]})",
       {"curve #1, field path"}},
      {"event without handler",
       R"({"duration": 1, "events": [{"t": 0.5}]})",
       {"event #1, field handler"}},
      {"event argument of no kind",
       R"({"duration": 1, "events": [{"t": 0, "handler": "ping"},
                                     {"t": 0.5, "handler": "count", "arg": [1]}]})",
       {"event #2, field arg"}},
      {"event past the end",
       R"({"duration": 1, "events": [{"t": 1.5, "handler": "ping"}]})",
       {"event #1, field t"}},
  };
  for (const Case& c : cases) {
    // A world per case keeps the count of diagnostics below to this one file.
    AnimWorld t;
    t.anim("Bad", c.text);
    engine::AnimationPlayer& player = t.player("Drawer", {{"Act1", "Anim/Bad"}});
    EXPECT_FALSE(player.play("Act1")) << c.what;
    // The second attempt must fail as well, yet add no second diagnostic.
    EXPECT_FALSE(player.play("Act1")) << c.what;
    EXPECT_FALSE(player.isPlaying()) << c.what;
    // ASSERT, because the next line reads the first entry.
    ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << c.what << "\n" << t.diagnosticsText();
    const engine::Diagnostic& d = t.world.diagnostics().entries()[0];
    for (const std::string& mention : c.mentions) {
      EXPECT_NE((d.where + " " + d.what).find(mention), std::string::npos)
          << c.what << ": " << d.where << " / " << d.what << " lacks " << mention;
    }
  }
}

// Counts the reads that reach it.
class CountingFiles final : public engine::FileSystem {
 public:
  engine::MemoryFileSystem files;
  // Mutable because readFile is const. It goes up before the read is passed on, so reads of files
  // that do not exist count too.
  mutable int reads = 0;
  std::optional<std::string> readFile(std::string_view path) const override {
    ++reads;
    return files.readFile(path);
  }
};

TEST(Clip, EachFileIsReadOncePerWorld) {
  CountingFiles files;
  files.files.add("Anim/A.json", R"({"duration": 1})");
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  {
    engine::World world(files, store, services);
    auto first = world.animation().clip("Anim/A");
    int afterFirst = files.reads;
    EXPECT_EQ(world.animation().clip("Anim/A"), first);
    EXPECT_EQ(world.animation().clip("Anim/Missing"), nullptr);
    // Taken after the first failed lookup, so that any read made by the second one shows as a
    // difference.
    int afterMissing = files.reads;
    EXPECT_EQ(world.animation().clip("Anim/Missing"), nullptr);
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(files.reads, afterMissing) << "a missing clip is not looked for again";
    EXPECT_EQ(world.diagnostics().entries().size(), 1u) << "and reported once";
  }
  // Built on the same files once the first world is gone, so a clip can be had here without a read
  // only if the cache outlived its world.
  engine::World next(files, store, services);
  // Taken after the world is built, so reads made while building it do not count as the clip's.
  int before = files.reads;
  EXPECT_NE(next.animation().clip("Anim/A"), nullptr);
  EXPECT_GT(files.reads, before) << "a new world has a cache of its own";
}

}  // namespace
