#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whether `path` can only name a file inside the content folder: relative, '/' between
/// names, and no empty, "." or ".." name, backslash or NUL byte. The platform's file access
/// refuses every other path, and the resource loader checks it before asking.
bool isSafeContentPath(std::string_view path);

/// Read-only access to the game's content folder. Paths are relative, use '/' and carry their
/// extension ("CsvFile/EventList.csv"). The POSIX implementation lives in platform/.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// The whole file as bytes, or none when it does not exist or cannot be read. Implementations
  /// on a real device refuse paths that `isSafeContentPath` refuses.
  virtual std::optional<std::string> readFile(std::string_view path) const = 0;

  /// Why `path` gives no bytes, in a few words for a diagnostic ("not found", "a folder, not
  /// a file"). Meant for a path `readFile` just gave none for.
  virtual std::string whyUnreadable(std::string_view path) const;
};

/// A file system held in memory: fixtures for tests and benchmarks.
class MemoryFileSystem final : public FileSystem {
 public:
  /// Adds or replaces the file at `path`.
  void add(std::string path, std::string contents) {
    files_[std::move(path)] = std::move(contents);
  }
  void remove(const std::string& path) { files_.erase(path); }

  std::optional<std::string> readFile(std::string_view path) const override;
  /// "a folder, not a file" when some file lies below `path`, else "not found".
  std::string whyUnreadable(std::string_view path) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
