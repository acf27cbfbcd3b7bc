#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/file_system.h"

namespace engine {

/// Content lookup by resource path without extension, the way the game names its content:
/// "CsvFile/EventList" is the text of `CsvFile/EventList.csv` in the content folder.
/// Does not own the file system; it must outlive this object.
class Resources {
 public:
  explicit Resources(const FileSystem& files) : files_(files) {}

  /// The text of a text resource: the first of `<path>.csv`, `<path>.txt`, `<path>.json` that
  /// exists. None when there is none or the path is not a safe resource path.
  std::optional<std::string> loadText(std::string_view path) const;

  /// The bytes of the file at `path` (with its extension), or none.
  std::optional<std::string> loadFile(std::string_view path) const;

  /// Why `loadFile(path)` gives none, in a few words for a diagnostic ("not found", "a
  /// folder, not a file", "not a resource path").
  std::string whyUnreadable(std::string_view path) const;

  /// A resource path is relative, uses '/', and has no empty, "." or ".." segment, so content
  /// can never name a file outside the content folder.
  static bool isSafePath(std::string_view path) { return isSafeContentPath(path); }

 private:
  const FileSystem& files_;
};

}  // namespace engine
