#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/diagnostics.h"
#include "engine/file_system.h"

namespace platform {

/// The most bytes the game reads from any one file: the store, a content file or a play
/// script. Real ones hold kilobytes; a larger file is a mistake or an attack, and reading it
/// whole would only exhaust the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

/// What reading a file gave.
struct FileRead {
  enum class Status { kRead, kMissing, kNotRegular, kTooLarge, kFailed };
  Status status = Status::kMissing;
  /// The contents when `status` is kRead.
  std::string bytes;
  /// The system's error number when `status` is kFailed.
  int error = 0;

  bool ok() const { return status == Status::kRead; }
  /// Why the file was not read ("not a regular file", "larger than 67108864 bytes", the
  /// system's reason); "not found" when it is missing, empty when it was read.
  std::string problem() const;
};

/// Reads a regular file whole. It is opened non-blocking, so that a FIFO at the path cannot
/// hang the open, and refused when it is not a regular file or holds more than `kMaxFileBytes`.
FileRead readRegularFile(const std::string& path);

/// Reads everything a file of any kind gives (a regular file, a pipe, a terminal, a device);
/// "-" is the standard input. The open blocks as usual, since the caller named the file. More
/// than `kMaxFileBytes` is refused, so an endless stream ends the read instead of the memory.
FileRead readStream(const std::string& path);

/// `readStream` for callers that need no reason: the bytes, or none.
std::optional<std::string> readWholeFile(const std::string& path);

/// The content folder on disk. Paths are taken relative to `root`. Every read goes through
/// `engine::isSafeContentPath` here, so no caller can name a file outside the folder, and
/// only regular files up to `kMaxFileBytes` are read (`readRegularFile`). A path that is
/// refused, or a file that exists and is not read, is reported once per path to the
/// diagnostics channel given by `reportTo`.
class PosixFileSystem final : public engine::FileSystem {
 public:
  explicit PosixFileSystem(std::string root) : root_(std::move(root)) {}

  std::optional<std::string> readFile(std::string_view path) const override;
  /// "not found", "a folder, not a file", "not a regular file", "not a path inside the
  /// content folder" or the system's reason.
  std::string whyUnreadable(std::string_view path) const override;

  /// Where refused reads are reported from now on; null reports nothing.
  void reportTo(engine::Diagnostics* diagnostics) { diagnostics_ = diagnostics; }

  const std::string& root() const { return root_; }

 private:
  void report(std::string_view path, const std::string& what) const;
  std::string fullPath(std::string_view path) const;

  std::string root_;
  engine::Diagnostics* diagnostics_ = nullptr;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
