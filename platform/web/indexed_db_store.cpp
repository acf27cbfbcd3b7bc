#include "platform/web/indexed_db_store.h"

#include <emscripten.h>

#include "engine/diagnostics.h"

namespace {

platform::IndexedDbStore* currentStore = nullptr;

// The page's sync (platform/web/shell.html, `merivane.sync`), which answers through
// `merivane_sync_done`.
EM_JS(void, merivane_start_sync, (), {
  if (Module.merivane && Module.merivane.sync) {
    Module.merivane.sync();
  }
});

}  // namespace

extern "C" {
// Called by the page when a sync it started for the store completes.
EMSCRIPTEN_KEEPALIVE void merivane_sync_done(int ok, const char* error) {
  if (platform::IndexedDbStore* store = platform::IndexedDbStore::current()) {
    store->syncDone(ok != 0, error != nullptr ? error : "");
  }
}
// How many saves have reached IndexedDB: the browser test waits for them.
EMSCRIPTEN_KEEPALIVE int merivane_synced_writes() {
  platform::IndexedDbStore* store = platform::IndexedDbStore::current();
  return store != nullptr ? store->syncedWrites() : -1;
}
}

namespace platform {

IndexedDbStore::IndexedDbStore(std::unique_ptr<engine::KeyValueStore> file, bool readOnly)
    : file_(std::move(file)), readOnly_(readOnly) {
  currentStore = this;
}

IndexedDbStore::~IndexedDbStore() {
  if (currentStore == this) {
    currentStore = nullptr;
  }
}

IndexedDbStore* IndexedDbStore::current() {
  return currentStore;
}

engine::StoreWriteResult IndexedDbStore::writeOut() {
  if (readOnly_) {
    return {false,
            "the game is open in another tab, which keeps the saved game; this tab plays "
            "without saving"};
  }
  engine::StoreWriteResult written = file_->writeOut();
  if (written.ok) {
    merivane_start_sync();
  }
  return written;
}

void IndexedDbStore::syncDone(bool ok, const std::string& error) {
  if (ok) {
    ++synced_;
    return;
  }
  if (diagnostics_ != nullptr) {
    diagnostics_->report("store", "could not write the saved game: IndexedDB: " + error);
  }
}

}  // namespace platform
