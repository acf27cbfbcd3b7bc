/*
 * Walks argv with one shared position, at_: next() steps onto a flag and value() steps once more
 * to take its argument, so a caller loops on next() and calls value() at most where a flag wants
 * one. The error methods name the flag last read and hand back the exit code for the caller to
 * return.
 */
#include "apps/merivane/command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <iostream>

namespace app {

CommandLine::CommandLine(int argc, char** argv, const char* usage)
    : argc_(argc), argv_(argv), usage_(usage) {}

bool CommandLine::next() {
  if (at_ + 1 >= argc_) {
    return false;
  }
  flag_ = argv_[++at_];
  return true;
}

// A refusal leaves at_ in place and flag_ unchanged, so missingValue() can still name the flag. A
// value may begin with dashes: in "--report --json", "--json" is the path.
std::optional<std::string> CommandLine::value(bool allowEmpty) {
  if (at_ + 1 >= argc_ || (!allowEmpty && argv_[at_ + 1][0] == '\0')) {
    return std::nullopt;
  }
  return std::string(argv_[++at_]);
}

int CommandLine::fail(const std::string& message) const {
  std::cerr << "merivane: " << message << "\n\n" << usage_;
  return 2;
}

int CommandLine::missingValue() const {
  return fail(flag_ + " needs a value");
}

int CommandLine::unknownFlag() const {
  return fail("unknown argument '" + flag_ + "'");
}

int CommandLine::help() const {
  std::cout << usage_;
  return 0;
}

bool hasAnyFlag(int argc, char** argv, std::initializer_list<std::string_view> flags) {
  for (int i = 1; i < argc; ++i) {
    if (std::find(flags.begin(), flags.end(), std::string_view(argv[i])) != flags.end()) {
      return true;
    }
  }
  return false;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<engine::SystemLanguage> parseLanguage(std::string_view text) {
  if (text == "ja") {
    return engine::SystemLanguage::Japanese;
  }
  if (text == "en") {
    return engine::SystemLanguage::English;
  }
  return std::nullopt;
}

bool parseWholeNumber(std::string_view text, long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // The second test refuses leftovers, as in "12a", where p stops at the 'a'.
  return ec == std::errc() && p == end;
}

bool parseSize(const std::string& text, int& width, int& height) {
  long w = 0;
  long h = 0;
  const size_t x = text.find('x');
  // "1280x720" splits at index 4 into "1280" and "720". "1x2x3" fails because "2x3" is not all
  // digits. The outputs are written after both sides pass.
  if (x == std::string::npos || !parseWholeNumber(std::string_view(text).substr(0, x), w) ||
      !parseWholeNumber(std::string_view(text).substr(x + 1), h) || w < 1 || h < 1 || w > 8192 ||
      h > 8192) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace app
