// Plays tests/fixtures/game_play/walk.play on the game screen over the fixture maps, with the
// driver's script language and target rules, and compares each dump with the recorded one.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/world_snapshot.h"
#include "game/app/game_snapshot.h"
#include "platform/headless/play_script.h"
#include "platform/headless/script_targets.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

// A file that cannot be opened gives an empty string, not an error. For the expected file this
// means no recorded lines, and the final count check then fails if the walk made any dump.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The parts of a snapshot the walk is about.
nlohmann::json dump(engine::World& world) {
  // The engine part is built first and the game part is added to the same object, which is then
  // cut down to the fields compared.
  nlohmann::json full = engine::worldSnapshot(world);
  game::addGameSnapshot(world, full);
  // The stored save is JSON text inside JSON. Parsing it compares values instead of spelling, and
  // a store without a save becomes null.
  nlohmann::json stored = full["save"]["stored"].is_string()
                              ? nlohmann::json::parse(full["save"]["stored"].get<std::string>())
                              : nlohmann::json();
  // Diagnostics are reduced to their number, so rewording a message does not invalidate the
  // recording, but an extra one does.
  return {{"frame", full["frame"]},
          {"scenes", full["scenes"]},
          {"diagnostics", full["diagnostics"].size()},
          {"stored", stored},
          {"game", full["game"]}};
}

TEST(GamePlayScript, WalksOneSmallGameAndMatchesItsSnapshots) {
  const std::string dir = std::string(MERIVANE_TEST_FIXTURES) + "/game_play/";
  platform::PlayScript script = platform::parsePlayScript(readFile(dir + "walk.play"));
  ASSERT_FALSE(script.error) << script.error->describe();

  GameWorld t;
  ASSERT_TRUE(t.world.loadSceneNow("GameScene"));
  std::vector<nlohmann::json> dumps;
  for (const platform::PlayCommand& command : script.commands) {
    using Kind = platform::PlayCommand::Kind;
    switch (command.kind) {
      case Kind::Frames:
        t.step(static_cast<int>(command.frames));
        break;
      case Kind::Seconds:
        t.seconds(command.seconds);
        break;
      case Kind::Dump:
        dumps.push_back(dump(t.world));
        break;
      case Kind::Tap:
      // Tap and Click act alike: the target is resolved to a point, then press and release each
      // get a step of their own, so the game sees them in separate frames.
      case Kind::Click: {
        engine::Vec2 point;
        std::string error;
        ASSERT_TRUE(platform::commandPoint(t.world, command, point, error)) << error;
        t.world.input().press(point);
        t.step();
        t.world.input().release(point);
        t.step();
        break;
      }
      case Kind::Press:
        t.world.input().press({command.x, command.y});
        t.step();
        break;
      case Kind::Release:
        t.world.input().release({command.x, command.y});
        t.step();
        break;
      case Kind::Key:
        t.world.input().pressKey(command.key);
        t.step();
        break;
      case Kind::Load:
        t.world.loadScene(command.scene,
                          command.additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
        t.step();
        break;
      // These commands end the test at once; passing over them silently would leave the later
      // dumps out of step with the script.
      case Kind::AdWatch:
      case Kind::AdClose:
      case Kind::AdNetwork:
      case Kind::AdFill:
        FAIL() << "line " << command.line << ": this walk has no advertisements";
      case Kind::At:
      case Kind::Expect:
        FAIL() << "line " << command.line << ": this walk has no frame numbers nor expectations";
    }
  }

  const std::string expectedFile = dir + "walk.expected.jsonl";
  // With the variable set, the dumps of this run become the new recording. The stream closes at
  // the end of this block, so the read below sees the complete file, and a recording run then
  // compares its dumps with what it just wrote.
  if (std::getenv("MERIVANE_RECORD_PLAYS") != nullptr) {
    std::ofstream out(expectedFile);
    for (const nlohmann::json& d : dumps) {
      out << d.dump() << "\n";
    }
  }
  std::istringstream expected(readFile(expectedFile));
  std::string line;
  size_t i = 0;
  while (std::getline(expected, line)) {
    // Must come before dumps[i] is used: a recording with more lines than the run has dumps stops
    // here instead of reading past the end.
    ASSERT_LT(i, dumps.size()) << "fewer dumps than recorded";
    EXPECT_EQ(dumps[i], nlohmann::json::parse(line)) << "dump " << i + 1;
    ++i;
  }
  // The loop is driven by the recorded lines, so only this check notices dumps beyond the last of
  // them.
  EXPECT_EQ(i, dumps.size()) << "more dumps than recorded";
}

}  // namespace
