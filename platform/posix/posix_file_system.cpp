#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool readToEnd(int fd, std::string& data, int& error) {
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) {
      return true;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
}

std::optional<std::string> readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string data;
  int error = 0;
  const bool read = readToEnd(fd, data, error);
  ::close(fd);
  if (!read) {
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> PosixFileSystem::readFile(std::string_view path) const {
  std::string full = root_;
  if (!full.empty() && full.back() != '/') {
    full.push_back('/');
  }
  full.append(path);
  return readWholeFile(full);
}

}  // namespace platform
