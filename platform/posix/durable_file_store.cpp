#include "platform/posix/durable_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/posix/posix_file_system.h"

namespace platform {

namespace {

constexpr int kMaxUnreadableCopies = 100;
constexpr const char* kTempSuffix = "XXXXXX";

std::string reason(int error) {
  return std::system_category().message(error);
}

std::string failure(const std::string& path, const std::string& what, int error) {
  return path + ": " + what + ": " + reason(error);
}

// Splits "dir/name" into ("dir", "name"); a bare name lives in ".".
std::pair<std::string, std::string> splitPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return {".", path};
  }
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool writeAll(int fd, const std::string& bytes, int& error) {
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

std::string DurableFileStore::tempPrefix(std::string_view fileName) {
  return std::string(fileName) + ".tmp.";
}

DurableFileStore::DurableFileStore(std::string path) : path_(std::move(path)) {
  open();
  removeStaleTempFiles();
}

void DurableFileStore::open() {
  FileRead read = readRegularFile(path_);
  switch (read.status) {
    case FileRead::Status::kMissing:
      return;
    case FileRead::Status::kNotRegular:
      openError_ = path_ + ": not a regular file";
      return;
    case FileRead::Status::kTooLarge:
      keepUnreadableFile(path_ + ": " + read.problem());
      return;
    case FileRead::Status::kFailed:
      keepUnreadableFile(failure(path_, "cannot read", read.error));
      return;
    case FileRead::Status::kRead:
      break;
  }
  nlohmann::json parsed = nlohmann::json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    keepUnreadableFile(path_ + ": not a JSON object");
    return;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_string()) {
      keepUnreadableFile(path_ + ": the value of \"" + key + "\" is not a string");
      return;
    }
    values.emplace(key, value.get<std::string>());
  }
  values_ = std::move(values);
}

void DurableFileStore::keepUnreadableFile(const std::string& what) {
  for (int n = 0; n < kMaxUnreadableCopies; ++n) {
    std::string aside = path_ + ".unreadable";
    if (n > 0) {
      aside += '.';
      aside += std::to_string(n);
    }
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) {
      continue;
    }
    if (errno != ENOENT) {
      openError_ = what + "; " + failure(aside, "cannot check the name", errno);
      mustNotOverwrite_ = true;
      return;
    }
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
      openError_ = what + "; " + failure(aside, "cannot keep the file there", errno);
      mustNotOverwrite_ = true;
      return;
    }
    openError_ = what + "; kept as " + aside;
    return;
  }
  openError_ = what + "; every name for keeping it aside is taken";
  mustNotOverwrite_ = true;
}

void DurableFileStore::removeStaleTempFiles() const {
  auto [folder, name] = splitPath(path_);
  const std::string prefix = tempPrefix(name);
  const std::size_t suffixLength = std::char_traits<char>::length(kTempSuffix);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view entryName(entry->d_name);
    if (entryName.size() == prefix.size() + suffixLength && entryName.starts_with(prefix)) {
      stale.emplace_back(entryName);
    }
  }
  ::closedir(dir);
  for (const std::string& file : stale) {
    // Best effort: a temp file that stays only costs space and is tried again next time.
    ::unlink((folder + "/" + file).c_str());
  }
}

bool DurableFileStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<std::string> DurableFileStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void DurableFileStore::setString(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

engine::StoreWriteResult DurableFileStore::writeOut() {
  if (mustNotOverwrite_) {
    return {false, path_ + ": holds an unreadable store that could not be kept aside (" +
                       openError_ + ")"};
  }
  std::string text;
  try {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
      object[key] = value;
    }
    text = object.dump();
  } catch (const nlohmann::json::exception&) {
    // JSON text must be UTF-8; replacing bytes would silently change a value.
    return {false, path_ + ": a key or value is not valid UTF-8"};
  }

  auto [folder, name] = splitPath(path_);
  std::string temp = folder + "/" + tempPrefix(name) + kTempSuffix;
  // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600 under a unique name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    return {false, failure(path_, "cannot create a temporary file in " + folder, errno)};
  }
  auto fail = [&](const std::string& what, int error) {
    if (fd >= 0) {
      ::close(fd);
    }
    ::unlink(temp.c_str());
    return engine::StoreWriteResult{false, failure(path_, what, error)};
  };
  // The umask can only remove bits; set the mode outright so the result is always 0600.
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    return fail("cannot set the mode of " + temp, errno);
  }
  int error = 0;
  if (!writeAll(fd, text, error)) {
    return fail("cannot write " + temp, error);
  }
  if (fsyncRetrying(fd) != 0) {
    return fail("cannot sync " + temp, errno);
  }
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) {
    return fail("cannot close " + temp, errno);
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    return fail("cannot replace the file with " + temp, errno);
  }
  // The new contents are in place; syncing the folder makes the rename itself survive a power
  // loss. If it fails the file may still be the old one after a crash, so say so.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    return {false, failure(path_, "cannot open the folder " + folder + " to sync it", errno)};
  }
  if (fsyncRetrying(dirFd) != 0) {
    int syncError = errno;
    ::close(dirFd);
    return {false, failure(path_, "cannot sync the folder " + folder, syncError)};
  }
  ::close(dirFd);
  return {};
}

}  // namespace platform
