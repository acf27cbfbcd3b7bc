#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kTempSuffix = "XXXXXX";
constexpr std::size_t kTempSuffixLength = 6;

std::string failure(const std::string& path, const std::string& what, int error) {
  return path + ": " + what + ": " + std::system_category().message(error);
}

// "." and 16 hex digits of the FNV-1a 64 hash of `fileName`: a short stand-in for a name too
// long to take a suffix.
std::string shortStandIn(std::string_view fileName) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : fileName) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(".") + digits;
}

}  // namespace

int FileCalls::makeTemp(std::string& pattern) {
  return ::mkostemp(pattern.data(), O_CLOEXEC);
}

int FileCalls::setMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

ssize_t FileCalls::write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileCalls::sync(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int FileCalls::close(int fd) {
  return ::close(fd);
}

int FileCalls::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int FileCalls::openFolder(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileCalls::unlink(const std::string& path) {
  return ::unlink(path.c_str());
}

FileCalls& systemFileCalls() {
  static FileCalls calls;
  return calls;
}

bool writeAll(FileCalls& calls, int fd, std::string_view bytes, int& error) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = calls.write(fd, data, left);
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

std::string replaceTempPrefix(std::string_view fileName) {
  std::string prefix = std::string(fileName) + ".tmp.";
  if (prefix.size() + kTempSuffixLength <= kMaxFileName) {
    return prefix;
  }
  return shortStandIn(fileName) + ".tmp.";
}

std::string lockFileName(std::string_view fileName) {
  std::string name = std::string(fileName) + ".lock";
  if (name.size() <= kMaxFileName) {
    return name;
  }
  return shortStandIn(fileName) + ".lock";
}

std::string fileBehind(const std::string& path, std::string& error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) {
    error = failure(path, "a symbolic link that leads to no file", errno);
    return {};
  }
  std::string file(target);
  std::free(target);
  return file;
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return {".", path};
  }
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string replaceFile(const std::string& path, std::string_view bytes, mode_t mode,
                        ReplaceStepObserver observer, void* context, FileCalls& calls) {
  auto step = [&](ReplaceStep reached) {
    if (observer != nullptr) {
      observer(reached, context);
    }
  };
  std::string error;
  const std::string target = fileBehind(path, error);
  if (target.empty()) {
    return error + "; not replaced";
  }
  // Only a regular file is replaced: a rename would put the new file in the place of a device
  // or a FIFO (and writing into one instead could never be made safe against a crash).
  // A folder in the way makes the rename fail by itself.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return path + ": not a regular file; not replaced";
  }
  auto [folder, name] = splitPath(target);
  std::string temp = folder + "/" + replaceTempPrefix(name) + kTempSuffix;
  // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600 under a unique name.
  int fd = calls.makeTemp(temp);
  if (fd < 0) {
    return failure(path, "cannot create a temporary file in " + folder, errno);
  }
  step(ReplaceStep::kTempCreated);
  auto fail = [&](const std::string& what, int error) {
    if (fd >= 0) {
      calls.close(fd);
    }
    calls.unlink(temp);
    return failure(path, what, error);
  };
  // The umask can only remove bits; set the mode outright so the result is always `mode`.
  if (calls.setMode(fd, mode) != 0) {
    return fail("cannot set the mode of " + temp, errno);
  }
  int writeError = 0;
  if (!writeAll(calls, fd, bytes, writeError)) {
    return fail("cannot write " + temp, writeError);
  }
  step(ReplaceStep::kWritten);
  if (calls.sync(fd) != 0) {
    return fail("cannot sync " + temp, errno);
  }
  step(ReplaceStep::kSynced);
  int closed = calls.close(fd);
  fd = -1;
  if (closed != 0) {
    return fail("cannot close " + temp, errno);
  }
  step(ReplaceStep::kClosed);
  if (calls.rename(temp, target) != 0) {
    return fail("cannot replace the file with " + temp, errno);
  }
  step(ReplaceStep::kRenamed);
  // The new contents are in place; syncing the folder makes the rename itself survive a power
  // loss. If it fails the file may still be the old one after a crash, so say so.
  int dirFd = calls.openFolder(folder);
  if (dirFd < 0) {
    return failure(path, "cannot open the folder " + folder + " to sync it", errno);
  }
  if (calls.sync(dirFd) != 0) {
    int syncError = errno;
    calls.close(dirFd);
    return failure(path, "cannot sync the folder " + folder, syncError);
  }
  calls.close(dirFd);
  step(ReplaceStep::kFolderSynced);
  return {};
}

}  // namespace platform
