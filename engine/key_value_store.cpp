/*
 * Keeps texts in a map, and copies the whole map on `writeOut()`, so `written()` shows none of the
 * later changes.
 */
#include "engine/key_value_store.h"

namespace engine {

std::optional<std::string> MemoryKeyValueStore::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void MemoryKeyValueStore::setString(std::string_view key, std::string value) {
  // A key string is built only when the key is new.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

StoreWriteResult MemoryKeyValueStore::writeOut() {
  ++writeCount_;
  written_ = values_;
  return {};
}

}  // namespace engine
