#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/system_services.h"

namespace app {

/// What a desktop run (the window, or a screenshot) is told on its command line.
struct DesktopOptions {
  std::string resourcesDir = "resources";
  /// The saved game's file; none: memory. Without --store the window's is set to the one in
  /// the user's preference folder before the run starts.
  std::optional<std::string> storePath;
  /// Why the window has no saved game's file of its own (no preference folder); empty when
  /// it has one or was given one.
  std::string storeProblem;
  /// As told by --lang; none asks the system.
  std::optional<engine::SystemLanguage> language;
  /// A play script's text, carried out frame by frame; none plays freely.
  std::optional<std::string> script;
  /// Frames to run before quitting (the window) or drawing (a screenshot); negative: no limit
  /// for the window, one frame for a screenshot without a script.
  long frames = -1;
  /// Where a screenshot goes; empty opens the window.
  std::string screenshotPath;
  /// The window's size in points, or the screenshot's in pixels.
  int width = 540;
  int height = 960;
  /// Draw the window with SDL's software renderer even where a graphics chip could.
  bool software = false;
  /// Where the window writes its input as a play script with frame numbers; empty: nowhere.
  std::string recordPath;
  /// The font every text is drawn with.
  std::string fontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
};

/// Whether the command line asks for the headless driver (or its help) instead of the
/// desktop front end.
bool isHeadlessCommandLine(int argc, char** argv);

/// Parses the desktop front end's command line and runs the window or a screenshot. Returns
/// the exit code: 0 done, 2 a bad command line or script (or files it names that cannot be used
/// together), 3 a script step that could not be carried out, 4 no display or picture could be
/// made, 5 the screenshot could not be written, 6 the recording could not be written.
int runDesktop(int argc, char** argv, const std::string& defaultResources);

/// Opens the window and plays until it is closed (or the script or frame limit ends).
int runWindow(const DesktopOptions& options, std::ostream& err);
/// Plays at a fixed 1/60 s per frame without a display and writes the last frame as a PNG.
int runScreenshot(const DesktopOptions& options, std::ostream& err);

}  // namespace app
