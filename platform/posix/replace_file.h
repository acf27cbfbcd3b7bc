#pragma once

#include <sys/types.h>

#include <cstddef>

#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// The steps of `replaceFile`, in order. A test can stop a write at any of them.
enum class ReplaceStep {
  kTempCreated,  ///< the temporary file exists, empty
  kWritten,  ///< every byte is in the temporary file
  kSynced,  ///< the temporary file is on the device
  kClosed,  ///< the temporary file is closed
  kRenamed,  ///< the temporary file has replaced the target
  kFolderSynced,  ///< the rename is on the device
};

/// Called at each step of `replaceFile` (tests use it to kill a writer at a chosen step).
using ReplaceStepObserver = void (*)(ReplaceStep step, void* context);

/// The system calls that make a write durable, as `replaceFile` and the recordings make them.
/// Each one is the system's own; a test derives from it to record their order (and calls
/// the base to have them done).
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  /// mkostemp(3) with O_CLOEXEC on `pattern` (ending in "XXXXXX", replaced by the name made).
  virtual int makeTemp(std::string& pattern);
  virtual int setMode(int fd, mode_t mode);
  /// One write(2), which may write less than `size`.
  virtual ssize_t write(int fd, const char* data, std::size_t size);
  /// fsync(2), retried when a signal interrupts it.
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  /// Opens a folder read-only, to sync it.
  virtual int openFolder(const std::string& folder);
  virtual int unlink(const std::string& path);
};

/// The system's calls, for every write that no test observes.
FileCalls& systemFileCalls();

/// Writes all of `bytes` to `fd` through `calls`, retrying short and interrupted writes.
/// False, with the system's error number in `error`, when a write fails.
bool writeAll(FileCalls& calls, int fd, std::string_view bytes, int& error);

/// The longest file name the folders the game writes in take (NAME_MAX on Linux).
inline constexpr std::size_t kMaxFileName = 255;

/// The prefix of the temporary files `replaceFile` makes for a file called `fileName`, in the
/// same folder: "<file name>.tmp.", followed by six characters. When that would make a name
/// longer than `kMaxFileName`, a short one of fixed length instead: "." and 16 hex digits of
/// a hash of the name, then ".tmp.", so that every file still has a prefix of its own.
std::string replaceTempPrefix(std::string_view fileName);

/// "<file name>.lock" beside the file, or, for a name too long for that, "." and the hash
/// digits of `replaceTempPrefix`, then ".lock".
std::string lockFileName(std::string_view fileName);

/// The file that a write to `path` lands on: `path` itself, or, when it is a symbolic link,
/// the file the link leads to, so that the link stays and its file is replaced. Empty, with
/// `error` saying so, for a link that leads nowhere.
std::string fileBehind(const std::string& path, std::string& error);

/// Splits "dir/name" into ("dir", "name"); a bare name lives in ".".
std::pair<std::string, std::string> splitPath(const std::string& path);

/// Replaces the file at `path` with `bytes` so that a crash or power loss leaves either the
/// previous file or the new one, never a part: writes a temporary file beside it (created
/// with O_EXCL and given `mode`), checks every write, syncs and closes it, renames it over
/// the target and syncs the folder. A device, FIFO or socket at `path` is not replaced; a
/// symbolic link is written through (`fileBehind`). Returns empty on success, else
/// "<path>: <what failed>: <reason>"; a failure before the rename removes the temporary file
/// and leaves the previous file as it was. Every call goes through `calls`.
std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode,
                        ReplaceStepObserver observer = nullptr, void* context = nullptr,
                        FileCalls& calls = systemFileCalls());

}  // namespace platform
