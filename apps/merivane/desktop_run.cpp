#include "apps/merivane/desktop_run.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>

#include "apps/merivane/recording.h"
#include "platform/posix/posix_file_system.h"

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

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int usageError(const std::string& message) {
  std::cerr << "merivane: " << message << "\n\n" << kUsage;
  return 2;
}

bool parseLong(const char* text, long& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
  long w = 0;
  long h = 0;
  const size_t x = text.find('x');
  if (x == std::string::npos || !parseLong(text.substr(0, x).c_str(), w) ||
      !parseLong(text.substr(x + 1).c_str(), h) || w < 1 || h < 1 || w > 8192 || h > 8192) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool isHeadlessCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0 || std::strcmp(argv[i], "--help") == 0 ||
        std::strcmp(argv[i], "-h") == 0) {
      return true;
    }
  }
  return false;
}

int runDesktop(int argc, char** argv, const std::string& defaultResources) {
  DesktopOptions options;
  options.resourcesDir = defaultResources;
  if (const char* font = std::getenv("MERIVANE_FONT"); font != nullptr && *font != '\0') {
    options.fontPath = font;
  }
  std::string scriptPath;
  bool recordGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--software") {
      options.software = true;
      continue;
    }
    if (i + 1 >= argc) {
      return usageError("unknown argument or missing value: '" + arg + "'");
    }
    const char* v = argv[++i];
    if (arg == "--screenshot") {
      options.screenshotPath = v;
    } else if (arg == "--script") {
      scriptPath = v;
    } else if (arg == "--frames") {
      if (!parseLong(v, options.frames) || options.frames < 0) {
        return usageError("--frames takes a whole number of frames, 0 or more");
      }
    } else if (arg == "--size") {
      if (!parseSize(v, options.width, options.height)) {
        return usageError("--size takes WIDTHxHEIGHT, each 1 to 8192");
      }
    } else if (arg == "--record") {
      options.recordPath = v;
      recordGiven = true;
    } else if (arg == "--resources") {
      options.resourcesDir = v;
    } else if (arg == "--store") {
      if (*v == '\0') {
        return usageError("--store needs a file path");
      }
      options.storePath = std::string(v);
    } else if (arg == "--font") {
      options.fontPath = v;
    } else if (arg == "--lang") {
      if (std::strcmp(v, "ja") == 0) {
        options.language = engine::SystemLanguage::Japanese;
      } else if (std::strcmp(v, "en") == 0) {
        options.language = engine::SystemLanguage::English;
      } else {
        return usageError("--lang takes ja or en");
      }
    } else {
      return usageError("unknown argument '" + arg + "'");
    }
  }
  if (recordGiven && !options.screenshotPath.empty()) {
    return usageError("--record records the window's player; a screenshot has none");
  }
  if (recordGiven) {
    if (std::string problem = recordPathProblem(options.recordPath, options.storePath, scriptPath);
        !problem.empty()) {
      return usageError(problem);
    }
  }
  if (!isDirectory(options.resourcesDir)) {
    return usageError("no content folder at '" + options.resourcesDir + "'");
  }
  if (!scriptPath.empty()) {
    platform::FileRead text = platform::readStream(scriptPath);
    if (!text.ok()) {
      return usageError("cannot read the script '" + scriptPath + "': " + text.problem());
    }
    options.script = std::move(text.bytes);
  }
  return options.screenshotPath.empty() ? runWindow(options, std::cerr)
                                        : runScreenshot(options, std::cerr);
}

}  // namespace app
