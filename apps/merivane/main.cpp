#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/merivane/content_tools_run.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/headless_run.h"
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
    "  --ads online|offline  whether the simulated ad network is reachable (default online)\n"
    "  --ad-fill on|off  whether its requests get an advertisement (default on)\n"
    "  --ad-latency S    game seconds from a request to its answer (default 1)\n"
    "See docs/headless.md for the script commands and the snapshot keys.\n";

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

engine::SystemLanguage languageFromEnvironment() {
  const char* lang = std::getenv("LANG");
  return lang != nullptr && std::strncmp(lang, "ja", 2) == 0 ? engine::SystemLanguage::Japanese
                                                             : engine::SystemLanguage::English;
}

int usageError(const std::string& message) {
  std::cerr << "merivane: " << message << "\n\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string resources = isDirectory("resources") ? "resources" : MERIVANE_SOURCE_RESOURCES;
  if (app::isContentToolCommandLine(argc, argv)) {
    return app::runContentTool(argc, argv, resources);
  }
  if (!app::isHeadlessCommandLine(argc, argv)) {
    return app::runDesktop(argc, argv, resources);
  }
  app::HeadlessRunOptions options;
  options.platform.language = languageFromEnvironment();
  options.platform.resourcesDir =
      isDirectory("resources") ? "resources" : MERIVANE_SOURCE_RESOURCES;
  bool headless = false;
  std::string scriptPath;
  bool recordGiven = false;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        return nullptr;
      }
      (void)flag;
      return argv[++i];
    };
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--ads" || arg == "--ad-fill" || arg == "--ad-latency") {
      const char* v = value(arg.c_str());
      if (v == nullptr) {
        return usageError(arg + " needs a value");
      }
      const std::string text = v;
      if (arg == "--ads" && (text == "online" || text == "offline")) {
        options.platform.ads.online = text == "online";
      } else if (arg == "--ad-fill" && (text == "on" || text == "off")) {
        options.platform.ads.fill = text == "on";
      } else if (arg == "--ad-latency") {
        char* end = nullptr;
        const double seconds = std::strtod(v, &end);
        if (end == v || *end != '\0' || !(seconds >= 0.0) || seconds > 1e9) {
          return usageError("--ad-latency takes a number of seconds, 0 or more");
        }
        options.platform.ads.loadLatencySeconds = seconds;
      } else {
        return usageError(arg == "--ads" ? "--ads takes online or offline"
                                         : "--ad-fill takes on or off");
      }
    } else if (arg == "--size" || arg == "--record") {
      const char* v = value(arg.c_str());
      int width = 0;
      int height = 0;
      if (v == nullptr) {
        return usageError(arg + " needs a value");
      } else if (arg == "--record") {
        options.recordPath = v;
        recordGiven = true;
      } else if (app::parseSize(v, width, height)) {
        options.screenSize = engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
      } else {
        return usageError("--size takes WIDTHxHEIGHT, each 1 to 8192");
      }
    } else if (arg == "--script" || arg == "--resources" || arg == "--store" || arg == "--lang") {
      const char* v = value(arg.c_str());
      if (v == nullptr) {
        return usageError(arg + " needs a value");
      }
      if (arg == "--script") {
        scriptPath = v;
      } else if (arg == "--resources") {
        options.platform.resourcesDir = v;
      } else if (arg == "--store") {
        if (*v == '\0') {
          return usageError("--store needs a file path");
        }
        options.platform.storePath = std::string(v);
      } else if (std::strcmp(v, "ja") == 0) {
        options.platform.language = engine::SystemLanguage::Japanese;
      } else if (std::strcmp(v, "en") == 0) {
        options.platform.language = engine::SystemLanguage::English;
      } else {
        return usageError("--lang takes ja or en");
      }
    } else if (arg == "--pretty") {
      options.pretty = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return usageError("unknown argument '" + arg + "'");
    }
  }
  if (!headless) {
    return usageError("--headless is missing");
  }
  if (recordGiven) {
    if (std::string problem =
            app::recordPathProblem(options.recordPath, options.platform.storePath, scriptPath);
        !problem.empty()) {
      return usageError(problem);
    }
  }
  if (!isDirectory(options.platform.resourcesDir)) {
    return usageError("no content folder at '" + options.platform.resourcesDir + "'");
  }
  if (scriptPath.empty()) {
    options.script = "frames 1\ndump\n";
  } else if (platform::FileRead text = platform::readStream(scriptPath); text.ok()) {
    options.script = std::move(text.bytes);
  } else {
    return usageError("cannot read the script '" + scriptPath + "': " + text.problem());
  }
  return app::runHeadless(options, std::cout, std::cerr);
}
