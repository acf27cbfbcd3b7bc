/*
 * Turns the desktop front end's command line into one DesktopOptions and hands it to runWindow or
 * runScreenshot. Defaults and the environment are applied first, then the flags overwrite them one
 * at a time, and only after the last flag come the checks that involve several of them. The files
 * named on the way are gathered into one list and compared with each other before the script is
 * read. A check that fails returns its exit code at once, so neither run starts on a bad command
 * line.
 */
#include "apps/merivane/desktop_run.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "apps/merivane/command_line.h"
#include "apps/merivane/named_files.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/sdl_services.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: merivane [--screenshot FILE.png] [--script FILE|-] [--frames N] [--size WxH]\n"
    "                [--resources DIR] [--store FILE] [--lang ja|en] [--font FILE] [--software]\n"
    "                [--record FILE]\n"
    "       merivane --headless ...   (see merivane --help)\n"
    "\n"
    "  (no flags)          open the game's window\n"
    "  --screenshot FILE   draw offscreen (no display needed) and write the last frame as PNG\n"
    "  --script FILE       play script carried out frame by frame ('-' reads standard input)\n"
    "  --frames N          quit the window after N frames; a screenshot is taken after N frames\n"
    "  --size WxH          window size in points or screenshot size in pixels (default 540x960)\n"
    "  --resources DIR     the content folder (default: ./resources, else the source tree's)\n"
    "  --store FILE        the saved game's file (default: the user's preference folder for\n"
    "                      the window, memory for a screenshot)\n"
    "  --lang ja|en        the system language the game sees (default: the system's)\n"
    "  --font FILE         the font for texts (default: MERIVANE_FONT, else IPA P Gothic)\n"
    "  --software          draw the window with SDL's software renderer, even on a GPU\n"
    "  --record FILE       write the window's input as a play script with frame numbers\n";

// One flag and its value; 0, or the exit code of a bad command line.
int readFlag(CommandLine& line, const std::string& v, DesktopOptions& options,
             std::string& scriptPath) {
  // An empty path here is the same as no --screenshot, because runDesktop picks the window or the
  // picture by whether this string is empty.
  if (line.is("--screenshot")) {
    options.screenshotPath = v;
  } else if (line.is("--script")) {
    scriptPath = v;
  } else if (line.is("--frames")) {
    // Negative counts are refused because the default of -1 stands for "no limit"; 0 is a real
    // count and passes.
    if (!parseWholeNumber(v, options.frames) || options.frames < 0) {
      return line.fail("--frames takes a whole number of frames, 0 or more");
    }
  } else if (line.is("--size")) {
    if (!parseSize(v, options.width, options.height)) {
      return line.fail("--size takes WIDTHxHEIGHT, each 1 to 8192");
    }
  } else if (line.is("--record")) {
    options.recordPath = v;
  } else if (line.is("--resources")) {
    options.resourcesDir = v;
  } else if (line.is("--store")) {
    // An empty path is refused here because storePath is an optional: once set, even to an empty
    // string, it counts as a chosen store.
    if (v.empty()) {
      return line.fail("--store needs a file path");
    }
    options.storePath = v;
  } else if (line.is("--font")) {
    options.fontPath = v;
  } else if (line.is("--lang")) {
    // The parsed result goes straight into the options, and an empty optional marks a word that is
    // not a language. Leaving it there does no harm, since the failure ends the run.
    options.language = parseLanguage(v);
    if (!options.language) {
      return line.fail("--lang takes ja or en");
    }
  } else {
    // Reached by a flag that was followed by a value but matches no branch above.
    return line.unknownFlag();
  }
  return 0;
}

// Every file the command line names, for `namedFilesProblem`.
std::vector<NamedFile> namedFiles(const DesktopOptions& options, const std::string& scriptPath,
                                  const std::string& fontName, bool storeGiven, bool recordGiven) {
  std::vector<NamedFile> files;
  // By the time this runs the window's store path may have come from the preference folder, so the
  // label tells the user whether a clash concerns their own --store or the default.
  if (options.storePath) {
    addStoreFiles(files, storeGiven ? "--store" : "the window's saved game", *options.storePath);
  }
  // A script of '-' is standard input, not a file, so there is nothing to compare it with.
  if (!scriptPath.empty() && scriptPath != "-") {
    files.push_back({"--script", "the script", scriptPath, NamedFile::Use::Read, false});
  }
  // A font is opened by a library that would wait for ever on a FIFO.
  files.push_back({fontName, "the font", options.fontPath, NamedFile::Use::Read, true});
  if (recordGiven) {
    files.push_back(
        {"--record", "the recording", options.recordPath, NamedFile::Use::Write, false});
  }
  if (!options.screenshotPath.empty()) {
    files.push_back(
        {"--screenshot", "the screenshot", options.screenshotPath, NamedFile::Use::Write, false});
  }
  return files;
}

}  // namespace

// The two help flags count as headless because main then sends them to the headless parser, which
// has the branch that answers them; the loop in runDesktop has none.
bool isHeadlessCommandLine(int argc, char** argv) {
  return hasAnyFlag(argc, argv, {"--headless", "--help", "-h"});
}

int runDesktop(int argc, char** argv, const std::string& defaultResources) {
  DesktopOptions options;
  options.resourcesDir = defaultResources;
  // How a message names the font: by the flag or variable that chose it.
  std::string fontName = "the default font";
  // A variable that is set but empty is treated as unset, so the built-in font path stays. This
  // runs before the flags are read, which lets --font win over the variable.
  if (const char* font = std::getenv("MERIVANE_FONT"); font != nullptr && *font != '\0') {
    options.fontPath = font;
    fontName = "MERIVANE_FONT";
  }
  std::string scriptPath;
  CommandLine line(argc, argv, kUsage);
  // These two remember that a flag was present, which the options alone cannot tell: an empty
  // recordPath may mean no --record or --record with an empty value, and storePath may be filled
  // in later without --store.
  bool recordGiven = false;
  bool storeGiven = false;
  // Every flag of the desktop front end but --software takes a value.
  while (line.next()) {
    if (line.is("--software")) {
      options.software = true;
      continue;
    }
    const std::optional<std::string> v = line.value();
    // The value is fetched before the flag is recognised, so an unknown flag at the very end of
    // the line also lands here; that is why the message names both causes.
    if (!v) {
      return line.fail("unknown argument or missing value: '" + line.flag() + "'");
    }
    recordGiven = recordGiven || line.is("--record");
    storeGiven = storeGiven || line.is("--store");
    fontName = line.is("--font") ? "--font" : fontName;
    if (int status = readFlag(line, *v, options, scriptPath); status != 0) {
      return status;
    }
  }
  // Tested after the loop so that the two flags clash in whichever order they were given.
  if (recordGiven && !options.screenshotPath.empty()) {
    return line.fail("--record records the window's player; a screenshot has none");
  }
  if (recordGiven && options.recordPath.empty()) {
    return line.fail("--record needs a file");
  }
  if (!isDirectory(options.resourcesDir)) {
    return line.fail("no content folder at '" + options.resourcesDir + "'");
  }
  const bool window = options.screenshotPath.empty();
  // A screenshot without --store skips this and keeps storePath unset, which means its saved game
  // lives in memory.
  if (window && !options.storePath) {
    // The window's saved game is compared with the other files like one named by --store.
    options.storePath = platform::preferenceStorePath(options.storeProblem);
  }
  if (std::string problem =
          namedFilesProblem(namedFiles(options, scriptPath, fontName, storeGiven, recordGiven));
      !problem.empty()) {
    return line.fail(problem);
  }
  // The script is read last, so a command line with a fault elsewhere is refused without waiting
  // on standard input. With no path, options.script stays unset and the game plays freely.
  if (!scriptPath.empty()) {
    platform::FileRead text = platform::readStream(scriptPath);
    if (!text.ok()) {
      return line.fail("cannot read the script '" + scriptPath + "': " + text.problem());
    }
    options.script = std::move(text.bytes);
  }
  return options.screenshotPath.empty() ? runWindow(options, std::cerr)
                                        : runScreenshot(options, std::cerr);
}

}  // namespace app
