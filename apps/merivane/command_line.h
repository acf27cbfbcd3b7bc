#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system_services.h"

namespace app {

/// One of merivane's command lines, read flag by flag. Every mode (the headless driver, the
/// desktop front end, the content tools) reads its own flags through it, and reports a bad
/// command line the same way: "merivane: <what is wrong>", a blank line, the mode's usage, and
/// exit code 2.
class CommandLine {
 public:
  /// `usage` is the mode's usage text, printed after every error.
  CommandLine(int argc, char** argv, const char* usage);

  /// Moves to the next argument; false when none is left.
  bool next();
  /// The current argument.
  const std::string& flag() const { return flag_; }
  bool is(std::string_view name) const { return flag_ == name; }
  /// Takes the argument after the current flag as its value; none when the flag is the last
  /// argument, or when the value is empty and `allowEmpty` is false.
  std::optional<std::string> value(bool allowEmpty = true);

  /// Prints the error and the usage to standard error; returns the exit code 2.
  int fail(const std::string& message) const;
  /// "<flag> needs a value".
  int missingValue() const;
  /// "unknown argument '<flag>'".
  int unknownFlag() const;
  /// Prints the usage to standard output; returns 0.
  int help() const;

 private:
  int argc_;
  char** argv_;
  const char* usage_;
  int at_ = 0;
  std::string flag_;
};

/// Whether any argument is one of `flags` (each mode is chosen by one of its flags).
bool hasAnyFlag(int argc, char** argv, std::initializer_list<std::string_view> flags);

/// Whether `path` is a folder.
bool isDirectory(const std::string& path);

/// The language of a --lang value: "ja" or "en"; none for anything else.
std::optional<engine::SystemLanguage> parseLanguage(std::string_view text);

/// A whole number in decimal, all of `text`.
bool parseWholeNumber(std::string_view text, long& out);

/// Reads "WIDTHxHEIGHT" (each 1 to 8192) into `width` and `height`; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace app
