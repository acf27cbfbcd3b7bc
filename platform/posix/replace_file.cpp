#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kTempSuffix = "XXXXXX";

std::string failure(const std::string& path, const std::string& what, int error) {
  return path + ": " + what + ": " + std::system_category().message(error);
}

bool writeAll(int fd, std::string_view bytes, int& error) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int fsyncRetrying(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

std::string replaceTempPrefix(std::string_view fileName) {
  return std::string(fileName) + ".tmp.";
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return {".", path};
  }
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode,
                        ReplaceStepObserver observer, void* context) {
  auto step = [&](ReplaceStep reached) {
    if (observer != nullptr) {
      observer(reached, context);
    }
  };
  // Only a regular file is replaced: a rename would put the new file in the place of a device
  // or a FIFO (and writing into one instead could never be made safe against a crash).
  // A folder in the way makes the rename fail by itself.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return path + ": not a regular file; not replaced";
  }
  auto [folder, name] = splitPath(path);
  std::string temp = folder + "/" + replaceTempPrefix(name) + kTempSuffix;
  // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600 under a unique name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    return failure(path, "cannot create a temporary file in " + folder, errno);
  }
  step(ReplaceStep::kTempCreated);
  auto fail = [&](const std::string& what, int error) {
    if (fd >= 0) {
      ::close(fd);
    }
    ::unlink(temp.c_str());
    return failure(path, what, error);
  };
  // The umask can only remove bits; set the mode outright so the result is always `mode`.
  if (::fchmod(fd, mode) != 0) {
    return fail("cannot set the mode of " + temp, errno);
  }
  int error = 0;
  if (!writeAll(fd, bytes, error)) {
    return fail("cannot write " + temp, error);
  }
  step(ReplaceStep::kWritten);
  if (fsyncRetrying(fd) != 0) {
    return fail("cannot sync " + temp, errno);
  }
  step(ReplaceStep::kSynced);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) {
    return fail("cannot close " + temp, errno);
  }
  step(ReplaceStep::kClosed);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    return fail("cannot replace the file with " + temp, errno);
  }
  step(ReplaceStep::kRenamed);
  // The new contents are in place; syncing the folder makes the rename itself survive a power
  // loss. If it fails the file may still be the old one after a crash, so say so.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    return failure(path, "cannot open the folder " + folder + " to sync it", errno);
  }
  if (fsyncRetrying(dirFd) != 0) {
    int syncError = errno;
    ::close(dirFd);
    return failure(path, "cannot sync the folder " + folder, syncError);
  }
  ::close(dirFd);
  step(ReplaceStep::kFolderSynced);
  return {};
}

}  // namespace platform
