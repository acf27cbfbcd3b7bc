/*
 * Chooses between the content tools, the desktop front end and the headless driver, and parses the
 * command line of the last one itself. The headless parser fills one HeadlessRunOptions, handing
 * flags that take a value to two helpers which return 0 or an exit code that ends the parsing.
 * Checks on the files and the content folder follow once the flags are read, then the script's
 * text is fetched and runHeadless takes over. Its result becomes the exit code of the process.
 */
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "apps/merivane/command_line.h"
#include "apps/merivane/content_tools_run.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/headless_run.h"
#include "apps/merivane/named_files.h"
#include "apps/merivane/recording.h"
#include "platform/posix/posix_file_system.h"

namespace {

constexpr const char* kUsage =
    "usage: merivane --headless [--script FILE|-] [--resources DIR] [--store FILE]\n"
    "                [--lang ja|en] [--pretty] [--strict] [--size WxH] [--record FILE]\n"
    "                [--ads online|offline] [--ad-fill on|off] [--ad-latency SECONDS]\n"
    "       merivane [--screenshot FILE.png] [--script FILE|-] [--frames N] [--size WxH] ...\n"
    "                (without --headless: the window, or an offscreen screenshot)\n"
    "\n"
    "  --headless        run without a display at a fixed 1/60 s per frame\n"
    "  --script FILE     play script to carry out ('-' reads standard input);\n"
    "                    without one the game runs one frame and prints a snapshot\n"
    "  --resources DIR   the content folder (default: ./resources, else the source tree's)\n"
    "  --store FILE      keep the saved game in FILE (default: in memory for this run)\n"
    "  --lang ja|en      the system language the game sees (default: from LANG)\n"
    "  --pretty          indent the snapshots\n"
    "  --strict          exit with 1 when any diagnostic was recorded\n"
    "  --size WxH        the screen's size in pixels (default 1080x1920)\n"
    "  --record FILE     write the run's input as a play script with frame numbers\n"
    "                    (never the store's file nor the script)\n"
    "  --ads online|offline  whether the simulated ad network is reachable (default online)\n"
    "  --ad-fill on|off  whether its requests get an advertisement (default on)\n"
    "  --ad-latency S    game seconds from a request to its answer (default 1)\n"
    "See docs/headless.md for the script commands and the snapshot keys.\n";

// Only the first two letters count, so "ja_JP.UTF-8" gives Japanese, while "C", "de_DE.UTF-8" or
// an unset LANG gives English.
engine::SystemLanguage languageFromEnvironment() {
  const char* lang = std::getenv("LANG");
  return lang != nullptr && std::strncmp(lang, "ja", 2) == 0 ? engine::SystemLanguage::Japanese
                                                             : engine::SystemLanguage::English;
}

// The simulated ad network's flags: --ads, --ad-fill, --ad-latency.
int readAdFlag(app::CommandLine& line, app::HeadlessRunOptions& options) {
  const std::optional<std::string> text = line.value();
  if (!text) {
    return line.missingValue();
  }
  // The allowed words are part of the condition, so `--ads maybe` matches no branch and falls
  // through to the message at the end.
  if (line.is("--ads") && (*text == "online" || *text == "offline")) {
    options.platform.ads.online = *text == "online";
  } else if (line.is("--ad-fill") && (*text == "on" || *text == "off")) {
    options.platform.ads.fill = *text == "on";
  } else if (line.is("--ad-latency")) {
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    // The first test refuses text with no number at its start, the second anything left over, as
    // in "2s". Writing the third as !(seconds >= 0.0) also refuses NaN, which fails every
    // comparison, and the upper bound refuses infinity. "1.5" passes all four.
    if (end == text->c_str() || *end != '\0' || !(seconds >= 0.0) || seconds > 1e9) {
      return line.fail("--ad-latency takes a number of seconds, 0 or more");
    }
    options.platform.ads.loadLatencySeconds = seconds;
  } else {
    // Only --ads and --ad-fill can get here, since --ad-latency has a branch that handles its bad
    // values. A further ad flag would need its own message.
    return line.fail(line.is("--ads") ? "--ads takes online or offline"
                                      : "--ad-fill takes on or off");
  }
  return 0;
}

// --script, --resources, --store, --lang, --size and --record, each with its value.
int readValueFlag(app::CommandLine& line, app::HeadlessRunOptions& options,
                  std::string& scriptPath) {
  const std::optional<std::string> v = line.value();
  if (!v) {
    return line.missingValue();
  }
  int width = 0;
  int height = 0;
  if (line.is("--script")) {
    scriptPath = *v;
  } else if (line.is("--resources")) {
    options.platform.resourcesDir = *v;
  } else if (line.is("--store")) {
    if (v->empty()) {
      return line.fail("--store needs a file path");
    }
    options.platform.storePath = *v;
  } else if (line.is("--record")) {
    options.recordPath = *v;
  } else if (line.is("--size")) {
    if (!app::parseSize(*v, width, height)) {
      return line.fail("--size takes WIDTHxHEIGHT, each 1 to 8192");
    }
    // parseSize works in whole numbers while the world's screen size is a vector of floats; sizes
    // up to 8192 convert exactly.
    options.screenSize = engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
  } else if (std::optional<engine::SystemLanguage> language = app::parseLanguage(*v)) {
    options.platform.language = *language;
  } else {
    return line.fail("--lang takes ja or en");
  }
  return 0;
}

int runHeadlessCommandLine(int argc, char** argv, const std::string& defaultResources) {
  app::HeadlessRunOptions options;
  // The defaults are set before the loop, so --lang and --resources simply overwrite them.
  options.platform.language = languageFromEnvironment();
  options.platform.resourcesDir = defaultResources;
  bool headless = false;
  // Tells `--record ""` apart from no --record at all; both leave recordPath empty, which to
  // runHeadless means that nothing is recorded.
  bool recordGiven = false;
  std::string scriptPath;
  app::CommandLine line(argc, argv, kUsage);
  while (line.next()) {
    int status = 0;
    if (line.is("--headless")) {
      headless = true;
    } else if (line.is("--ads") || line.is("--ad-fill") || line.is("--ad-latency")) {
      status = readAdFlag(line, options);
    } else if (line.is("--script") || line.is("--resources") || line.is("--store") ||
               line.is("--lang") || line.is("--size") || line.is("--record")) {
      recordGiven = recordGiven || line.is("--record");
      status = readValueFlag(line, options, scriptPath);
    } else if (line.is("--pretty")) {
      options.pretty = true;
    } else if (line.is("--strict")) {
      options.strict = true;
    } else if (line.is("--help") || line.is("-h")) {
      // Help answers as soon as it is reached and needs no --headless beside it, but a bad flag
      // standing earlier on the line is reported instead.
      return line.help();
    } else {
      return line.unknownFlag();
    }
    if (status != 0) {
      return status;
    }
  }
  // Tested after the loop, so --headless may stand anywhere among the flags.
  if (!headless) {
    return line.fail("--headless is missing");
  }
  if (recordGiven && options.recordPath.empty()) {
    return line.fail("--record needs a file");
  }
  std::vector<app::NamedFile> files;
  // Without --store the saved game is kept in memory, so there is no store file to compare.
  if (options.platform.storePath) {
    app::addStoreFiles(files, "--store", *options.platform.storePath);
  }
  if (!scriptPath.empty() && scriptPath != "-") {
    files.push_back({"--script", "the script", scriptPath, app::NamedFile::Use::Read, false});
  }
  if (recordGiven) {
    files.push_back(
        {"--record", "the recording", options.recordPath, app::NamedFile::Use::Write, false});
  }
  // The comparison comes before the script is read and before runHeadless starts the recording, so
  // a recording aimed at the script or the store is refused while those files are still untouched.
  if (std::string problem = app::namedFilesProblem(files); !problem.empty()) {
    return line.fail(problem);
  }
  if (!app::isDirectory(options.platform.resourcesDir)) {
    return line.fail("no content folder at '" + options.platform.resourcesDir + "'");
  }
  // An empty path means no script was named. One frame is run before the dump, so the snapshot
  // shows the first scene after it has been stepped once.
  if (scriptPath.empty()) {
    options.script = "frames 1\ndump\n";
  } else if (platform::FileRead text = platform::readStream(scriptPath); text.ok()) {
    options.script = std::move(text.bytes);
  } else {
    return line.fail("cannot read the script '" + scriptPath + "': " + text.problem());
  }
  return app::runHeadless(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // A "resources" folder in the current directory wins over the path built into the program. The
  // choice is only a default, and the front ends let --resources replace it.
  const std::string resources =
      app::isDirectory("resources") ? "resources" : MERIVANE_SOURCE_RESOURCES;
  // The content tools are asked first, so a command line they claim never reaches either game
  // parser. The desktop front end takes what is left, including a line with no flags.
  if (app::isContentToolCommandLine(argc, argv)) {
    return app::runContentTool(argc, argv, resources);
  }
  if (!app::isHeadlessCommandLine(argc, argv)) {
    return app::runDesktop(argc, argv, resources);
  }
  return runHeadlessCommandLine(argc, argv, resources);
}
