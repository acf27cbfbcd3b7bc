#pragma once

#include <iosfwd>
#include <string>

#include "platform/headless/headless_platform.h"

namespace app {

/// What a headless run is told on its command line.
struct HeadlessRunOptions {
  platform::HeadlessOptions platform;
  /// The play script's text.
  std::string script;
  /// Indent snapshots over several lines instead of one line each.
  bool pretty = false;
  /// Exit with 1 when any diagnostic was recorded.
  bool strict = false;
};

/// Runs the game with the headless backend: loads "HomeScene", carries out the script and
/// writes one JSON snapshot per `dump` to `out`, diagnostics to `err` as they happen.
/// Returns the process exit code: 0, 1 under `strict` when diagnostics were recorded, 2 for
/// a bad script, 3 when a tap, click or viewer's action cannot be carried out (the run stops
/// there), 4 when another running game holds the store (nothing was run).
int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
