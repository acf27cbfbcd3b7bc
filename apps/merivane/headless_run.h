#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/math.h"

#include "platform/headless/headless_platform.h"

namespace engine {
class World;
}

namespace app {

/// Readies `world` over `platform` as every headless run does, before anything loads:
/// refused content files reported to its diagnostics, audio and ads installed, diagnostics
/// echoed to `err` as they happen ("merivane: where: what"), a store fault reported.
void prepareHeadlessWorld(engine::World& world, platform::HeadlessPlatform& platform,
                          std::ostream& err);

/// Registers the game's components in `world` and loads "HomeScene", as every run starts.
void startHeadlessGame(engine::World& world);

/// The snapshot a `dump` prints (the keys of docs/headless.md, without `tree`). It takes the
/// records kept since the last snapshot (input, audio events, animation).
nlohmann::json headlessSnapshot(engine::World& world, platform::HeadlessPlatform& platform);

/// What a headless run is told on its command line.
struct HeadlessRunOptions {
  platform::HeadlessOptions platform;
  /// The play script's text.
  std::string script;
  /// Indent snapshots over several lines instead of one line each.
  bool pretty = false;
  /// Exit with 1 when any diagnostic was recorded.
  bool strict = false;
  /// The screen's size in pixels; none keeps the world's default (1080 x 1920).
  std::optional<engine::Vec2> screenSize;
  /// Where to write the run's input as a play script with frame numbers; empty: nowhere.
  std::string recordPath;
};

/// Runs the game with the headless backend: loads "HomeScene", carries out the script and
/// writes one JSON snapshot per `dump` to `out`, diagnostics to `err` as they happen.
/// Returns the process exit code: 0, 1 under `strict` when diagnostics were recorded, 2 for
/// a bad script or a record file that cannot be written, 3 when a tap, click, viewer's action
/// or `at` cannot be carried out (the run stops there), 4 when another running game holds the
/// store (nothing was run), 5 when an `expect` does not hold (the run stops there), 6 when the
/// recording or a snapshot could not be written (said when it happens; the run stops there).
int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
