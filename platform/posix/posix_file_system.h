#pragma once

#include <string>

#include "engine/file_system.h"

namespace platform {

/// The content folder on disk. Paths are taken relative to `root`; the engine's resource
/// loader has already refused any path that could leave it.
class PosixFileSystem final : public engine::FileSystem {
 public:
  explicit PosixFileSystem(std::string root) : root_(std::move(root)) {}

  std::optional<std::string> readFile(std::string_view path) const override;

  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

/// Appends everything left to read from the open descriptor `fd` to `data`, retrying reads
/// that a signal interrupts; false with `error` (errno) when a read fails. Does not close it.
bool readToEnd(int fd, std::string& data, int& error);

/// Reads a whole file by its full path; none when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace platform
