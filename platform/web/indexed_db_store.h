#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_value_store.h"

namespace engine {
class Diagnostics;
}

namespace platform {

/// The saved game in a browser: a store kept in a file of the page's IndexedDB folder (IDBFS,
/// mounted and read in by the page before the game starts), made durable in two steps. Each
/// `writeOut()` first writes the file through the store it wraps; the copy in IndexedDB is then
/// brought up to date by the page (`FS.syncfs`), which a browser does only asynchronously. A
/// save counts as written when that sync completes: `syncedWrites()` counts those, and a sync
/// that fails is reported on the diagnostics as the game reports a failed write. Writes made
/// while a sync runs are taken by one more sync after it.
///
/// A page that is not the game's only tab is read-only: it plays from the saved game as it
/// found it and writes nothing (`writeOut()` fails and says why), so two tabs never overwrite
/// each other's saves.
class IndexedDbStore final : public engine::KeyValueStore {
 public:
  IndexedDbStore(std::unique_ptr<engine::KeyValueStore> file, bool readOnly);
  ~IndexedDbStore() override;
  IndexedDbStore(const IndexedDbStore&) = delete;
  IndexedDbStore& operator=(const IndexedDbStore&) = delete;

  /// Where a failed sync is reported; none until set.
  void reportTo(engine::Diagnostics* diagnostics) { diagnostics_ = diagnostics; }

  bool hasKey(std::string_view key) const override { return file_->hasKey(key); }
  std::optional<std::string> getString(std::string_view key) const override {
    return file_->getString(key);
  }
  void setString(std::string_view key, std::string value) override {
    file_->setString(key, std::move(value));
  }
  engine::StoreWriteResult writeOut() override;

  bool readOnly() const { return readOnly_; }
  int syncedWrites() const { return synced_; }
  /// What the page says when a sync completes: `ok`, or why not.
  void syncDone(bool ok, const std::string& error);

  /// The store the page's sync answers reach (the one store of the page), or none.
  static IndexedDbStore* current();

 private:
  std::unique_ptr<engine::KeyValueStore> file_;
  bool readOnly_;
  engine::Diagnostics* diagnostics_ = nullptr;
  int synced_ = 0;
};

}  // namespace platform
