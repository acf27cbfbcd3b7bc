#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"
#include "platform/posix/replace_file.h"

namespace platform {

/// The persistent key-value store kept in one file: a JSON object of text keys to text values.
///
/// `writeOut()` never leaves a half-written file: it writes a new file beside the target
/// (mode 0600), syncs it, renames it over the target and syncs the folder, so after a crash or
/// power loss the file holds either the previous or the new contents. The folder must exist;
/// it is not created. A store whose path is a symbolic link is kept in the file the link leads
/// to: the link stays, and every save lands on its file (`fileOf`).
///
/// One running game at a time owns a store: the store takes an advisory lock (`flock`) on
/// "<file>.lock" beside the file for as long as it lives. A second store on the same file
/// finds the lock taken and touches none of the files (`inUse()`); the game then refuses to
/// start. The lock file stays when the store ends; removing it could let a third instance
/// lock a new file while the second still holds the old one. A lock that cannot be opened or
/// taken (a folder or a link at its name, no permission, a read-only folder, a file system
/// without locks) makes the store read-only: it reads the file and writes nothing, every
/// `writeOut()` fails, and `openError()` says why, so that two games never share the file
/// unlocked.
class DurableFileStore final : public engine::KeyValueStore {
 public:
  /// Opens the store kept at `path` (a file path; its folder holds the temporary files too).
  /// A missing file gives an empty store. A file that cannot be read as such an object also
  /// gives an empty store, as does one over `kMaxFileBytes` (not read at all); it is renamed to
  /// "<path>.unreadable" (or "<path>.unreadable.N" when that name is taken) and `openError()`
  /// says what happened. Temporary files that an earlier run left behind when it was stopped in
  /// the middle of `writeOut()` are removed.
  /// When another store holds the lock, nothing is read or removed: the store is empty,
  /// `inUse()` is true and `writeOut()` fails. When the lock cannot be taken at all, the file
  /// is read but nothing is moved or removed, `readOnly()` is true and `writeOut()` fails.
  explicit DurableFileStore(std::string path);
  ~DurableFileStore() override;
  DurableFileStore(const DurableFileStore&) = delete;
  DurableFileStore& operator=(const DurableFileStore&) = delete;

  bool hasKey(std::string_view key) const override;
  std::optional<std::string> getString(std::string_view key) const override;
  void setString(std::string_view key, std::string value) override;
  /// Makes every value durable. On failure returns {false, "<path>: <what>: <reason>"}, removes
  /// its temporary file and leaves the previous file as it was.
  engine::StoreWriteResult writeOut() override;

  /// Empty when the file was read or did not exist; otherwise what was wrong with it, where the
  /// unreadable file was kept, and whether keeping it failed.
  const std::string& openError() const { return openError_; }

  /// Whether another running game holds this store's lock (see the class comment).
  bool inUse() const { return inUse_; }
  /// Whether the lock could not be taken, so that nothing is written (see the class comment).
  bool readOnly() const { return !readOnlyBecause_.empty(); }

  const std::string& path() const { return path_; }

  /// The prefix of this store's temporary files, in the store's folder: "<file name>.tmp."
  /// (a short one for a name too long for that: `replaceTempPrefix`).
  static std::string tempPrefix(std::string_view fileName);
  /// The lock file of the store whose file is `file`: "<file>.lock" (or the short name of
  /// `lockFileName`).
  static std::string lockPath(const std::string& file);
  /// The file a store opened at `path` keeps its values in: `path`, or the file a symbolic
  /// link there leads to; `path` itself for a link that leads nowhere (such a store is
  /// read-only).
  static std::string fileOf(const std::string& path);

  /// Called at every step of each later `writeOut()`, so that a test can stop the process at
  /// a chosen step of a save.
  void observeWrites(ReplaceStepObserver observer, void* context) {
    observer_ = observer;
    observerContext_ = context;
  }
  /// The system calls every later `writeOut()` makes go through `calls` (which must outlive
  /// the store), so that a test can record their order.
  void routeWritesThrough(FileCalls& calls) { calls_ = &calls; }

 private:
  /// False when another store holds the lock.
  bool takeLock();
  void open();
  void keepUnreadableFile(const std::string& what);
  void removeStaleTempFiles() const;

  std::string path_;
  /// The file the values are read from and written to (`fileOf(path_)`).
  std::string file_;
  std::map<std::string, std::string, std::less<>> values_;
  std::string openError_;
  /// Set when an unreadable file could not be moved aside: writing would destroy it.
  bool mustNotOverwrite_ = false;
  int lockFd_ = -1;
  bool inUse_ = false;
  /// Why nothing is written: the lock could not be taken. Empty when it was.
  std::string readOnlyBecause_;
  ReplaceStepObserver observer_ = nullptr;
  void* observerContext_ = nullptr;
  FileCalls* calls_ = &systemFileCalls();
};

}  // namespace platform
