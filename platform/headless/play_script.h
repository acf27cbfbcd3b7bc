#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_shortcut.h"

namespace platform {

/// One command of a play script.
// nlohmann::json's destructor, which the implicit special members run, is seen to allocate:
// NOLINTNEXTLINE(bugprone-exception-escape)
struct PlayCommand {
  enum class Kind {
    Frames,  ///< run `frames` frames
    Seconds,  ///< run frames until `seconds` of game time have passed
    Dump,  ///< print a snapshot
    Load,  ///< load `scene`, alone or (`additive`) on top, at the end of the next frame
    Tap,  ///< press and release on the collider of the object at `path`
    Click,  ///< press and release on the centre of the UI element at `path`
    Press,  ///< put the pointer down at `point`
    Release,  ///< lift the pointer at `point`
    AdWatch,  ///< the viewer watches the advertisement on screen to its end, then a frame
    AdClose,  ///< the viewer closes the advertisement on screen early, then a frame
    AdNetwork,  ///< the simulated ad network goes online (`flag`) or offline
    AdFill,  ///< the simulated ad network fills its requests (`flag`) or not
    Key,  ///< press the key `key` (named `path`), then a frame
    At,  ///< run frames until `atFrame` frames have run
    Expect,  ///< the snapshot's value at `path` (keys joined by '.') must be `expected`
  };
  Kind kind = Kind::Dump;
  int line = 0;  ///< line of the script, from 1
  /// For `at N` and `at N COMMAND`: the frames that must have run before the command acts (-1
  /// without `at`). With a number, press, release, load and the ad commands queue what they do
  /// for the coming frame and run no frame of their own, so several can share one frame.
  long atFrame = -1;
  long frames = 0;
  double seconds = 0.0;
  std::string scene;
  bool additive = false;
  /// For `dump tree`: add the object tree to the snapshot.
  bool tree = false;
  /// Object path for tap and click: names from a top object, optionally after a scene name.
  /// For expect: the snapshot key, nested keys and array positions joined by '.'.
  std::string path;
  /// For expect: the value the snapshot must hold there.
  nlohmann::json expected;
  /// Screen point in pixels (origin lower-left) for press and release; negative: off the
  /// screen.
  float x = 0.0f;
  float y = 0.0f;
  /// For `ad network` (online) and `ad fill` (on).
  bool flag = false;
  /// For `key`: the key the name stands for (the name is kept in `path`).
  engine::Key key = engine::Key::Back;
};

/// The most frames a script may run, in all and in any one command: a day of game time at 60
/// frames a second. A number past it is a typing slip (a digit too many), and would have the
/// run go on for ever.
inline constexpr long kMaxScriptFrames = 60L * 60 * 60 * 24;

/// The deepest an `expect` value may nest, lists and objects counted (as deep as any value the
/// game quotes in a message).
inline constexpr std::size_t kMaxExpectDepth = 32;

/// A script line that is not a command, with its line number (from 1).
struct PlayScriptError {
  int line = 0;
  std::string message;

  /// "script line 3: unknown command 'jump'".
  std::string describe() const;
};

/// A parsed play script: the commands, or the first bad line.
struct PlayScript {
  std::vector<PlayCommand> commands;
  std::optional<PlayScriptError> error;
};

/// Parses a play script: one command a line, '#' starts a comment, blank lines are skipped.
/// Commands: `frames N` (N ≥ 0), `seconds S` (S ≥ 0, decimal), `dump`, `dump tree`,
/// `load SCENE`, `load SCENE additive`, `tap PATH`, `click PATH`, `press X Y`, `release X Y`,
/// `ad watch`, `ad close`, `ad network online|offline`, `ad fill on|off`, `key NAME` (NAME one
/// of `escape`, `back`, `enter`, `space`), `at N` and `at N COMMAND` with one of press,
/// release, load, the ad commands, dump or expect, and `expect KEY JSON`. Frame numbers, frame
/// counts and times are bounded by `kMaxScriptFrames`, one by one and summed up over the
/// script; an `expect` value by `kMaxExpectDepth`; a line past a bound is a bad line.
PlayScript parsePlayScript(std::string_view text);

}  // namespace platform
