#pragma once

#include <sys/types.h>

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

/// The prefix of the temporary files `replaceFile` makes for a file called `fileName`, in the
/// same folder: "<file name>.tmp.", followed by six characters.
std::string replaceTempPrefix(std::string_view fileName);

/// Splits "dir/name" into ("dir", "name"); a bare name lives in ".".
std::pair<std::string, std::string> splitPath(const std::string& path);

/// Replaces the file at `path` with `bytes` so that a crash or power loss leaves either the
/// previous file or the new one, never a part: writes a temporary file beside it (created
/// with O_EXCL and given `mode`), checks every write, syncs and closes it, renames it over
/// the target and syncs the folder. A device, FIFO or socket at `path` is not replaced.
/// Returns empty on success, else
/// "<path>: <what failed>: <reason>"; a failure before the rename removes the temporary file
/// and leaves the previous file as it was.
std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode,
                        ReplaceStepObserver observer = nullptr, void* context = nullptr);

}  // namespace platform
