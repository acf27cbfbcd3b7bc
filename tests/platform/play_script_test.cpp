/*
 * Feeds script text to parsePlayScript and looks at what comes back: a list of commands and an
 * optional error. The first test takes single lines that must parse and checks the kind and frame
 * of the command, then the arguments of a few. The second takes scripts that must be refused and
 * checks how the error text begins. No command is carried out, so a frame is tested only as a
 * stored number.
 */
#include "platform/headless/play_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = platform::PlayCommand::Kind;

TEST(PlayScript, AtGivesACommandTheFrameItActsAt) {
  const struct {
    const char* line;
    Kind kind;
    // -1 marks a command with no 'at' before it. It cannot be mistaken for a frame, since 'at -1'
    // is refused.
    long atFrame;
  } cases[] = {
      {"at 0", Kind::At, 0},
      {"at 120", Kind::At, 120},
      {"at 7 press 1.5 2", Kind::Press, 7},
      {"at 8 release 0 -3.25", Kind::Release, 8},
      {"at 9 load MessageScene additive", Kind::Load, 9},
      {"at 10 ad watch", Kind::AdWatch, 10},
      {"at 10 ad close", Kind::AdClose, 10},
      {"at 11 ad network offline", Kind::AdNetwork, 11},
      {"at 11 ad fill off", Kind::AdFill, 11},
      {"at 12 dump tree", Kind::Dump, 12},
      {"at 13 expect game.items [3, 5]", Kind::Expect, 13},
      {"press 3 4", Kind::Press, -1},
  };
  for (const auto& c : cases) {
    platform::PlayScript script = platform::parsePlayScript(c.line);
    ASSERT_FALSE(script.error) << c.line << ": " << script.error->describe();
    // The prefix makes no command of its own: 'at 7 press 1.5 2' is one Press carrying frame 7,
    // while a bare 'at 120' is one At.
    ASSERT_EQ(script.commands.size(), 1u) << c.line;
    EXPECT_EQ(script.commands[0].kind, c.kind) << c.line;
    EXPECT_EQ(script.commands[0].atFrame, c.atFrame) << c.line;
  }
  platform::PlayScript load = platform::parsePlayScript("at 9 load MessageScene additive");
  EXPECT_EQ(load.commands[0].scene, "MessageScene");
  EXPECT_TRUE(load.commands[0].additive);
  platform::PlayScript expect = platform::parsePlayScript("expect overlay.kind  \"message\"  ");
  ASSERT_FALSE(expect.error);
  EXPECT_EQ(expect.commands[0].path, "overlay.kind");
  EXPECT_EQ(expect.commands[0].expected, "message") << "the rest of the line, spaces and all";
  platform::PlayScript release = platform::parsePlayScript("at 8 release 0 -3.25");
  EXPECT_FLOAT_EQ(release.commands[0].y, -3.25f) << "a pointer lifted below the screen";
}

// A point needs two numbers that a float can hold: 'inf' is refused, and so is -1e39, being beyond
// the float range of about 3.4e38.
TEST(PlayScript, AtRefusesWhatItCannotTime) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"at", "script line 1: 'at' takes a frame number"},
      {"dump\nat -1", "script line 2: 'at' takes a frame number"},
      {"at 2.5", "script line 1: 'at' takes a frame number"},
      {"at soon press 1 2", "script line 1: 'at' takes a frame number"},
      {"at 3 frames 2",
       "script line 1: 'at N' takes press, release, load, ad, dump or expect after it"},
      {"at 3 seconds 1", "script line 1: 'at N' takes"},
      {"at 3 tap Map1/Desk", "script line 1: 'at N' takes"},
      {"at 3 at 4", "script line 1: unknown command 'at'"},
      {"at 3 jump", "script line 1: unknown command 'jump'"},
      {"at 3 press 1", "script line 1: 'press' takes a screen point"},
      {"press inf 2", "script line 1: 'press' takes a screen point"},
      {"release 1 -1e39", "script line 1: 'release' takes a screen point"},
      {"expect frame", "script line 1: 'expect' takes a snapshot key"},
      {"expect frame [1,", "script line 1: 'expect frame' takes a JSON value"},
      {"expect frame 1 2", "script line 1: 'expect frame' takes a JSON value"},
  };
  for (const auto& c : cases) {
    platform::PlayScript script = platform::parsePlayScript(c.script);
    ASSERT_TRUE(script.error) << c.script;
    // rfind from position 0 can match only at the start, so this is a prefix test and a case may
    // give just the beginning of a long message.
    EXPECT_EQ(script.error->describe().rfind(c.error, 0), 0u)
        << c.script << " -> " << script.error->describe();
    // One bad line refuses the whole script: the good 'dump' before 'at -1' is not handed out
    // either.
    EXPECT_TRUE(script.commands.empty());
  }
}

}  // namespace
