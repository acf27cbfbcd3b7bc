/*
 * Sets up the services of a headless run and chooses its store: a durable file when a path is
 * given, otherwise memory, where no open error or use by others is noted.
 */
#include "platform/headless/headless_platform.h"

#include "platform/posix/durable_file_store.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options)
    : files_(options.resourcesDir), services_(options.language), audio_(files_), ads_(options.ads) {
  if (options.storePath) {
    auto store = std::make_unique<DurableFileStore>(*options.storePath);
    storeOpenError_ = store->openError();
    storeInUse_ = store->inUse();
    store_ = std::move(store);
    storeName_ = *options.storePath;
  } else {
    store_ = std::make_unique<engine::MemoryKeyValueStore>();
    storeName_ = "memory";
  }
}

}  // namespace platform
