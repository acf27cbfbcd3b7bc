#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/headless/headless_platform.h"

namespace app {

/// What a monkey run is told on its command line.
struct MonkeyOptions {
  platform::HeadlessOptions platform;
  /// Seeds the random choices: the same seed and content give the same run.
  std::uint64_t seed = 1;
  /// Commands to carry out (presses, releases, frame gaps, viewer's actions).
  std::uint64_t events = 10000;
  /// A snapshot is taken (and checked to serialise) after every this many commands; 0: none.
  std::uint64_t snapshotEvery = 1000;
  /// Print the periodic snapshots to `out`, one JSON line each.
  bool printSnapshots = false;
  /// Write every command carried out to this stream as a play script (none: not written), so
  /// that `merivane --headless --script` replays the run frame for frame.
  std::ostream* script = nullptr;
};

/// Game seconds the game status may stay 1 with nothing under way before the run fails.
inline constexpr double kStuckSeconds = 5.0;

/// Plays the game with seeded random input over the whole screen: presses and releases at
/// random points, random gaps of frames, the viewer watching or closing whatever
/// advertisement is on screen, the ad network going offline and failing to fill now and then,
/// and periodic snapshots. Stops at the first fault, which it describes on `err` with the
/// seed, the command and frame, and the last commands as a play script:
/// - any diagnostic (the content and the game must hold up to anything a player does);
/// - the game status 1 for `kStuckSeconds` of game time while nothing runs that could end it:
///   no waiting routine, no animation playing, no overlay or confirmation open, no
///   advertisement on screen.
/// A crash or a sanitizer report ends the process itself. Returns 0 when all `events` ran
/// clean, 1 at a fault.
int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
