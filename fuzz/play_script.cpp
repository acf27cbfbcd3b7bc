// Headless play scripts: the input is a script. It parses to commands or to the first bad
// line (and then no commands), commands keep their line order, their numbers (frame numbers
// of `at` among them) are in range and within a day of frames, an expect holds a JSON value
// nested no deeper than its bound and can be quoted in a message, the tap and click commands
// are aimed at the real game screen the way the headless driver aims them, and the lines a
// recording writes for the commands it keeps (press, release, load, ad, dump, expect) read
// back as the same commands at the frames they name, as a replay reads them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json_text.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_components.h"
#include "game/root/my_app_common.h"
#include "platform/headless/play_recorder.h"
#include "platform/headless/play_script.h"
#include "platform/headless/script_targets.h"

namespace {

using fuzzsupport::require;
using Kind = platform::PlayCommand::Kind;

// The game screen over the first room, built once: aiming only reads the world.
struct GameScreen {
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{fuzzsupport::realContent(), store, services};

  GameScreen() {
    game::registerGameComponents(world.registry());
    require(world.loadSceneNow("HomeScene"), "the home screen loads", &world.diagnostics());
    game::MyAppCommon& root = *game::MyAppCommon::m_instance;
    root.escapeEventDataManager()->initList();
    root.gameSaveDataManager()->newData();
    require(world.loadSceneNow("GameScene"), "the game screen loads", &world.diagnostics());
    for (int frame = 0; frame < 30; ++frame) {
      world.step(1.0 / 60.0);
    }
  }
};

GameScreen& gameScreen() {
  static GameScreen* screen = new GameScreen();  // lives to the end of the run
  return *screen;
}

// The commands a recording keeps as they stand, written as a recording writes them, each at
// its own frame, read back as a replay reads them: the same commands.
void recordingReadsBack(const platform::PlayScript& script) {
  std::string recording = "# Recorded input\n";
  std::vector<const platform::PlayCommand*> kept;
  for (const platform::PlayCommand& command : script.commands) {
    const std::string text = platform::PlayRecorder::commandText(command);
    if (!text.empty()) {
      recording += "at " + std::to_string(kept.size()) + " " + text + "\n";
      kept.push_back(&command);
    }
  }
  const platform::PlayScript replay = platform::parsePlayScript(recording);
  require(!replay.error, "a recording reads back");
  require(replay.commands.size() == kept.size(), "a recording keeps every line");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const platform::PlayCommand& was = *kept[i];
    const platform::PlayCommand& is = replay.commands[i];
    require(is.atFrame == static_cast<long>(i), "a replayed line acts at its frame");
    require(is.kind == was.kind && is.path == was.path && is.scene == was.scene &&
                is.additive == was.additive && is.flag == was.flag && is.tree == was.tree,
            "a replayed line is the command recorded");
    require(is.x == was.x && is.y == was.y, "a replayed point is the same float");
    require(is.expected == was.expected, "a replayed expect holds the same value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::PlayScript script = platform::parsePlayScript(text);
  if (script.error) {
    require(script.commands.empty(), "a bad script has no commands");
    require(script.error->line >= 1, "the bad line has a number");
    require(!script.error->describe().empty(), "the bad line is described");
    return 0;
  }
  int line = 0;
  for (const platform::PlayCommand& command : script.commands) {
    require(command.line > line, "commands keep their line order");
    require(command.atFrame >= -1 && command.atFrame <= platform::kMaxScriptFrames,
            "a frame number is 0 to a day of frames, or none");
    line = command.line;
    switch (command.kind) {
      case Kind::Frames:
        require(command.frames >= 0 && command.frames <= platform::kMaxScriptFrames,
                "a frame count is 0 to a day of frames");
        break;
      case Kind::Seconds:
        require(std::isfinite(command.seconds) && command.seconds >= 0.0 &&
                    command.seconds * 60.0 <= static_cast<double>(platform::kMaxScriptFrames),
                "a time is a number of seconds, 0 to a day");
        break;
      case Kind::Press:
      case Kind::Release:
        require(std::isfinite(command.x) && std::isfinite(command.y),
                "a screen point is finite (negative: off the screen)");
        break;
      case Kind::At:
        require(command.atFrame >= 0, "'at' alone names a frame, 0 or more");
        break;
      case Kind::Expect:
        require(!command.path.empty() && !command.expected.is_discarded(),
                "an expect names a key and holds a value");
        require(!engine::nestsDeeperThan(command.expected, platform::kMaxExpectDepth),
                "an expect value nests no deeper than its bound");
        require(!engine::jsonForMessage(command.expected).empty(), "an expect value is quoted");
        break;
      case Kind::Tap:
      case Kind::Click: {
        require(!command.path.empty(), "a tap or click names an object");
        engine::World& world = gameScreen().world;
        engine::Vec2 point;
        std::string error;
        if (platform::commandPoint(world, command, point, error)) {
          require(std::isfinite(point.x) && std::isfinite(point.y), "an aim is a finite point");
        } else {
          require(!error.empty(), "a command that cannot be aimed says why");
        }
        break;
      }
      case Kind::Load:
        require(!command.scene.empty(), "a load names a scene");
        break;
      case Kind::Key:
        require(command.path == "escape" || command.path == "back" || command.path == "enter" ||
                    command.path == "space",
                "a key is one of the named keys");
        break;
      default:
        break;
    }
  }
  recordingReadsBack(script);
  return 0;
}
