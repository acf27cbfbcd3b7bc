/*
 * Reads files whole into memory under a fixed size cap and says why when it cannot. The free
 * functions open a descriptor, pass it to one shared read loop and return the bytes together with
 * a status. PosixFileSystem checks a content path, joins it to its root, reads it through them and
 * sends refusals to the diagnostics channel. A missing file is kept apart from other failures, so
 * that a content lookup can miss without a report.
 */
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace platform {

namespace {

// Appends what is left to read from `fd` to `read.bytes`, retrying reads that a signal
// interrupts, and stops as soon as the file turns out larger than kMaxFileBytes.
void readToEnd(int fd, FileRead& read) {
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      read.status = FileRead::Status::kFailed;
      read.error = errno;
      // A failure halfway drops the bytes already read, so callers never take a part for the
      // whole.
      read.bytes.clear();
      return;
    }
    // Zero bytes is the end of the file; an empty file therefore ends as kRead with no bytes.
    if (n == 0) {
      read.status = FileRead::Status::kRead;
      return;
    }
    // The subtraction cannot wrap, because the bytes kept never exceed the cap. A file of exactly
    // 67108864 bytes passes: nothing is left to allow, but the next read gives 0 and ends above.
    // One more byte is refused.
    if (static_cast<std::size_t>(n) > kMaxFileBytes - read.bytes.size()) {
      read.status = FileRead::Status::kTooLarge;
      read.bytes.clear();
      read.bytes.shrink_to_fit();
      return;
    }
    read.bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

FileRead failed(int error) {
  FileRead read;
  // Other errors, such as a denied permission, stay kFailed, which readFile reports.
  read.status = error == ENOENT ? FileRead::Status::kMissing : FileRead::Status::kFailed;
  read.error = error;
  return read;
}

}  // namespace

std::string FileRead::problem() const {
  switch (status) {
    case Status::kRead:
      return {};
    case Status::kMissing:
      return "not found";
    case Status::kNotRegular:
      return "not a regular file";
    case Status::kTooLarge:
      return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    case Status::kFailed:
      break;
  }
  return std::system_category().message(error);
}

FileRead readRegularFile(const std::string& path) {
  // Non-blocking so that a FIFO at the path cannot hang the open; regular files ignore it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return failed(errno);
  }
  FileRead read;
  struct stat info {};
  // Asking the open descriptor and not the path means the file checked is the one read, even if
  // the path is replaced in between.
  if (::fstat(fd, &info) != 0) {
    read = failed(errno);
  } else if (!S_ISREG(info.st_mode)) {
    read.status = FileRead::Status::kNotRegular;
  } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
    // Refused before reading: a huge (or sparse) file costs nothing.
    read.status = FileRead::Status::kTooLarge;
  } else {
    // The size only saves reallocations; readToEnd counts the bytes itself, since the file may
    // grow after the check.
    read.bytes.reserve(static_cast<std::size_t>(info.st_size));
    readToEnd(fd, read);
  }
  ::close(fd);
  return read;
}

FileRead readStream(const std::string& path) {
  // The standard input is not opened here, so it is not closed either.
  if (path == "-") {
    FileRead read;
    readToEnd(STDIN_FILENO, read);
    return read;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return failed(errno);
  }
  FileRead read;
  readToEnd(fd, read);
  ::close(fd);
  return read;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  FileRead read = readStream(path);
  if (!read.ok()) {
    return std::nullopt;
  }
  return std::move(read.bytes);
}

void PosixFileSystem::report(std::string_view path, const std::string& what) const {
  // Without a channel the path is not remembered, so it can still be reported once a channel is
  // set.
  if (diagnostics_ == nullptr || reported_.contains(path)) {
    return;
  }
  reported_.emplace(path);
  diagnostics_->report(std::string(path), what);
}

std::string PosixFileSystem::fullPath(std::string_view path) const {
  std::string full = root_;
  // An empty root gets no slash, which would turn a relative path into an absolute one.
  if (!full.empty() && full.back() != '/') {
    full.push_back('/');
  }
  full.append(path);
  return full;
}

std::string PosixFileSystem::whyUnreadable(std::string_view path) const {
  if (!engine::isSafeContentPath(path)) {
    return "not a path inside the content folder";
  }
  struct stat info {};
  if (::stat(fullPath(path).c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? "not found"
                                               : std::system_category().message(errno);
  }
  if (S_ISDIR(info.st_mode)) {
    return "a folder, not a file";
  }
  if (!S_ISREG(info.st_mode)) {
    return "not a regular file";
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
    return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
  }
  // Looking up a file's details needs no permission to read it, so a file that refuses to open can
  // end here.
  return "cannot be read";
}

std::optional<std::string> PosixFileSystem::readFile(std::string_view path) const {
  if (!engine::isSafeContentPath(path)) {
    report(path,
           "not a path inside the content folder (relative, '/' between names, no "
           "'..', '.' or empty name, no backslash); not read");
    return std::nullopt;
  }
  FileRead read = readRegularFile(fullPath(path));
  if (read.status == FileRead::Status::kMissing) {
    return std::nullopt;
  }
  if (!read.ok()) {
    report(path, read.problem() + "; not read");
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace platform
