/*
 * Holds string values by key in memory and keeps them in one file as a JSON object, guarded
 * against a second writer and against the loss of a file it cannot read. The constructor finds the
 * real file, takes the lock, and only then reads the store. Setting a value changes memory alone;
 * a write puts out the whole map through replaceFile(). Writing is refused while another holder
 * has the lock, when the path or the lock could not be had, and when an unreadable file could not
 * be moved aside.
 */
#include "platform/posix/durable_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/posix/posix_file_system.h"

namespace platform {

namespace {

constexpr int kMaxUnreadableCopies = 100;
constexpr std::size_t kTempSuffixLength = 6;  // what mkostemp puts after the prefix

std::string failure(const std::string& path, const std::string& what, int error) {
  return path + ": " + what + ": " + std::system_category().message(error);
}

}  // namespace

std::string DurableFileStore::tempPrefix(std::string_view fileName) {
  return replaceTempPrefix(fileName);
}

// The lock file lies beside the store. A name without a slash gives a bare lock name, and the
// folder "/" gets no second slash.
std::string DurableFileStore::lockPath(const std::string& file) {
  auto [folder, name] = splitPath(file);
  const std::string lock = lockFileName(name);
  return file.find('/') == std::string::npos ? lock : folder + (folder == "/" ? "" : "/") + lock;
}

// Falls back to `path` as it stands when the file behind it cannot be found; the reason is dropped
// here.
std::string DurableFileStore::fileOf(const std::string& path) {
  std::string error;
  std::string file = fileBehind(path, error);
  return file.empty() ? path : file;
}

DurableFileStore::DurableFileStore(std::string path) : path_(std::move(path)) {
  std::string error;
  file_ = fileBehind(path_, error);
  if (file_.empty()) {
    file_ = path_;
    readOnlyBecause_ = error;
    openError_ = error + "; the game plays without saving";
    return;
  }
  // False means another holder has the store: its file is not even read, and the map stays empty.
  // A lock that fails for other reasons returns true, so the saved values are still read.
  if (!takeLock()) {
    return;
  }
  open();
  // Without the lock, a temporary file found here could be one that another process is still
  // writing.
  if (!readOnly()) {
    removeStaleTempFiles();
  }
}

DurableFileStore::~DurableFileStore() {
  if (lockFd_ >= 0) {
    ::close(lockFd_);  // releases the lock
  }
}

bool DurableFileStore::takeLock() {
  const std::string lock = lockPath(file_);
  // Not through a link: the lock is a file of the store's own folder, and following a link
  // there would create or lock a file anywhere.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW,
                   S_IRUSR | S_IWUSR);
  std::string why;
  struct stat info {};
  if (lockFd_ < 0) {
    why =
        errno == ELOOP ? "a symbolic link is in its place" : std::system_category().message(errno);
  } else if (::fstat(lockFd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else {
    int rc;
    // A signal can interrupt the call before it has decided anything, so it is repeated.
    do {
      rc = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
      return true;
    }
    // The lock is held elsewhere. This is kept apart from the other errors, which still allow
    // reading.
    if (errno == EWOULDBLOCK) {
      ::close(lockFd_);
      // Reset so that the destructor does not close the same number again, which might by then
      // belong to another file.
      lockFd_ = -1;
      inUse_ = true;
      openError_ = path_ + ": another running game holds this store (" + lock + ")";
      return false;
    }
    why = std::system_category().message(errno);
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);
    lockFd_ = -1;
  }
  // Without the lock another game could write the same file at the same time: read the saved
  // game, but write nothing.
  readOnlyBecause_ = lock + ": cannot take the store's lock: " + why;
  openError_ = readOnlyBecause_ + "; the game plays without saving";
  return true;
}

void DurableFileStore::open() {
  FileRead read = readRegularFile(file_);
  switch (read.status) {
    case FileRead::Status::kMissing:
      // No file yet is a normal start: the map is empty and no error is set.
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
  // Filled apart from `values_`, so a bad value halfway through leaves the store empty and not
  // half loaded.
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

// Moves the file out of the way so that the next write cannot destroy it. If that fails,
// `mustNotOverwrite_` blocks every later writeOut().
void DurableFileStore::keepUnreadableFile(const std::string& what) {
  if (readOnly()) {
    // Nothing is written, so nothing can overwrite it: it stays where it is.
    openError_ += "; " + what;
    return;
  }
  // The names tried are ".unreadable", then ".unreadable.1" up to ".unreadable.99".
  for (int n = 0; n < kMaxUnreadableCopies; ++n) {
    std::string aside = file_ + ".unreadable";
    if (n > 0) {
      aside += '.';
      aside += std::to_string(n);
    }
    struct stat info {};
    // rename() would silently replace an earlier copy, so the name must be free. lstat() also sees
    // a symbolic link that leads nowhere, which stat() would report as missing.
    if (::lstat(aside.c_str(), &info) == 0) {
      continue;
    }
    // Any other error leaves it open whether the name is taken, so the file is not moved.
    if (errno != ENOENT) {
      openError_ = what + "; " + failure(aside, "cannot check the name", errno);
      mustNotOverwrite_ = true;
      return;
    }
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
      openError_ = what + "; " + failure(aside, "cannot keep the file there", errno);
      mustNotOverwrite_ = true;
      return;
    }
    // `openError_` is set although the move worked: it reports the loss, while writing stays
    // allowed and starts a new file.
    openError_ = what + "; kept as " + aside;
    return;
  }
  openError_ = what + "; every name for keeping it aside is taken";
  mustNotOverwrite_ = true;
}

void DurableFileStore::removeStaleTempFiles() const {
  auto [folder, name] = splitPath(file_);
  const std::string prefix = tempPrefix(name);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view entryName(entry->d_name);
    // The exact length keeps longer names that merely begin with the prefix from being deleted.
    if (entryName.size() == prefix.size() + kTempSuffixLength && entryName.starts_with(prefix)) {
      stale.emplace_back(entryName);
    }
  }
  ::closedir(dir);
  // Deleted only after the folder has been read to its end, so that the reading is not disturbed
  // by its own changes.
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

// Changes memory only; the value is lost unless writeOut() succeeds later.
void DurableFileStore::setString(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

// Writes the whole map each time, not just what changed. The text is complete before replaceFile()
// is called, so a value that cannot be written leaves the file untouched.
engine::StoreWriteResult DurableFileStore::writeOut() {
  if (inUse_) {
    return {false, openError_ + "; not written"};
  }
  if (readOnly()) {
    return {false, path_ + ": not written: " + readOnlyBecause_};
  }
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
    // dump() throws on bytes that are not valid UTF-8; storing them in the object above does not
    // check them.
    text = object.dump();
  } catch (const nlohmann::json::exception&) {
    // JSON text must be UTF-8; replacing bytes would silently change a value.
    return {false, path_ + ": a key or value is not valid UTF-8"};
  }
  std::string error =
      replaceFile(file_, text, S_IRUSR | S_IWUSR, observer_, observerContext_, *calls_);
  // An empty string from replaceFile() means success.
  if (!error.empty()) {
    return {false, std::move(error)};
  }
  return {};
}

}  // namespace platform
