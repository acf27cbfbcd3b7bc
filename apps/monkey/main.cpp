// merivane-monkey: seeded random play of the real game over the headless backend.

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/monkey/monkey_run.h"

namespace {

// Goes to standard output for --help, and to the error stream below the message for a bad command
// line.
constexpr const char* kUsage =
    "usage: merivane-monkey [--seed N] [--events N] [--snapshot-every N] [--print-snapshots]\n"
    "                       [--script-out FILE] [--resources DIR] [--lang ja|en]\n"
    "\n"
    "  --seed N            seeds the random play (default 1); the same seed gives the same run\n"
    "  --events N          commands to carry out (default 10000)\n"
    "  --snapshot-every N  take a snapshot after every N commands (default 1000; 0: none)\n"
    "  --print-snapshots   print those snapshots, one JSON line each\n"
    "  --script-out FILE   write every command as a play script that merivane --headless replays\n"
    "  --resources DIR     the content folder (default: ./resources, else the source tree's)\n"
    "  --lang ja|en        the system language the game sees (default ja)\n"
    "Exits 0 when every command ran clean, 1 at a fault (described on stderr), 2 for a bad\n"
    "command line. See docs/headless.md.\n";

// Follows links, so a link to a folder counts as one. A path that cannot be examined gives false.
bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Returns the exit code as well, so main can report and leave in one statement.
int usageError(const std::string& message) {
  std::cerr << "merivane-monkey: " << message << "\n\n" << kUsage;
  return 2;
}

// A whole decimal number, or false.
bool readCount(const char* text, std::uint64_t& value) {
  // strtoull would accept leading spaces and a sign, turning "-1" into 18446744073709551615.
  // Requiring a digit first rules that out, along with a missing or empty value.
  if (text == nullptr || *text < '0' || *text > '9') {
    return false;
  }
  char* end = nullptr;
  // strtoull reports overflow through errno but does not clear it on success, so an old error
  // would otherwise look like a new one.
  errno = 0;
  value = std::strtoull(text, &end, 10);
  // The end test refuses trailing text: "12x" stops at the x and fails.
  return errno == 0 && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  app::MonkeyOptions options;
  // The default, looked up from the working directory, is set before the arguments are read so
  // that --resources can replace it.
  options.platform.resourcesDir =
      isDirectory("resources") ? "resources" : MERIVANE_SOURCE_RESOURCES;
  std::string scriptOut;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Only a look ahead, null after the last argument. Options that take a value step over it
    // themselves with ++i, and the others leave it to be read as an argument.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--seed" || arg == "--events" || arg == "--snapshot-every") {
      std::uint64_t n = 0;
      if (!readCount(value, n)) {
        return usageError(arg + " takes a whole number, 0 or more");
      }
      // The conditional below yields the field itself, not a copy, so one assignment serves the
      // three options.
      ++i;
      (arg == "--seed"     ? options.seed
       : arg == "--events" ? options.events
                           : options.snapshotEvery) = n;
    } else if (arg == "--print-snapshots") {
      options.printSnapshots = true;
    } else if (arg == "--script-out" || arg == "--resources" || arg == "--lang") {
      if (value == nullptr || *value == '\0') {
        return usageError(arg + " needs a value");
      }
      ++i;
      if (arg == "--script-out") {
        scriptOut = value;
      } else if (arg == "--resources") {
        options.platform.resourcesDir = value;
      } else if (std::strcmp(value, "ja") == 0 || std::strcmp(value, "en") == 0) {
        options.platform.language = std::strcmp(value, "ja") == 0 ? engine::SystemLanguage::Japanese
                                                                  : engine::SystemLanguage::English;
      } else {
        return usageError("--lang takes ja or en");
      }
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return usageError("unknown argument '" + arg + "'");
    }
  }
  // Checked after the loop, so a missing default folder does no harm when --resources names a good
  // one.
  if (!isDirectory(options.platform.resourcesDir)) {
    return usageError("no content folder at '" + options.platform.resourcesDir + "'");
  }
  std::ofstream script;
  if (!scriptOut.empty()) {
    // Opening empties an existing file. It happens only once the arguments have been accepted, so
    // a mistyped command line leaves an earlier script as it was.
    script.open(scriptOut, std::ios::trunc);
    if (!script) {
      return usageError("cannot write the script '" + scriptOut + "'");
    }
    // The run borrows the stream, which lives in main until after runMonkey returns.
    options.script = &script;
  }
  const int status = app::runMonkey(options, std::cout, std::cerr);
  if (script.is_open()) {
    // Closing writes out what is still buffered, so a full disk may show only here. A clean run
    // then exits with 1, while a run that already failed keeps its own status.
    script.close();
    if (!script) {
      std::cerr << "merivane-monkey: writing " << scriptOut << " failed\n";
      return status == 0 ? 1 : status;
    }
  }
  return status;
}
