#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/merivane/desktop_run.h"
#include "apps/merivane/headless_run.h"
#include "platform/posix/posix_file_system.h"

namespace {

constexpr const char* kUsage =
    "usage: merivane --headless [--script FILE|-] [--resources DIR] [--store FILE]\n"
    "                [--lang ja|en] [--pretty] [--strict]\n"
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
  if (!app::isHeadlessCommandLine(argc, argv)) {
    return app::runDesktop(argc, argv, resources);
  }
  app::HeadlessRunOptions options;
  options.platform.language = languageFromEnvironment();
  options.platform.resourcesDir =
      isDirectory("resources") ? "resources" : MERIVANE_SOURCE_RESOURCES;
  bool headless = false;
  std::string scriptPath;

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
  if (!isDirectory(options.platform.resourcesDir)) {
    return usageError("no content folder at '" + options.platform.resourcesDir + "'");
  }
  if (scriptPath.empty()) {
    options.script = "frames 1\ndump\n";
  } else if (scriptPath == "-") {
    options.script.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else if (auto text = platform::readWholeFile(scriptPath)) {
    options.script = std::move(*text);
  } else {
    return usageError("cannot read the script '" + scriptPath + "'");
  }
  return app::runHeadless(options, std::cout, std::cerr);
}
