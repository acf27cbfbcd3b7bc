#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Outcome of writing a store out to the device.
struct StoreWriteResult {
  bool ok = true;
  std::string error;  ///< what failed, with the path and the system's reason; empty when ok
};

/// The persistent key-value store the game saves into: texts under text keys. Setting a value
/// changes the store in memory; `writeOut()` makes every value durable on the device at once.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  /// The text under `key`, or none.
  virtual std::optional<std::string> getString(std::string_view key) const = 0;
  /// Stores `value` under `key`, replacing what was there (in memory until `writeOut()`).
  virtual void setString(std::string_view key, std::string value) = 0;
  /// Writes every value out to the device now. When it fails, the device keeps the previous
  /// complete contents.
  virtual StoreWriteResult writeOut() = 0;
};

/// A store that lives in memory only: the default of headless runs and the store of tests.
/// `writeOut()` counts its calls so tests can see when the game asked for durability.
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::optional<std::string> getString(std::string_view key) const override;
  void setString(std::string_view key, std::string value) override;
  StoreWriteResult writeOut() override;

  /// How many times `writeOut()` was called.
  int writeCount() const { return writeCount_; }
  /// The values as of the last `writeOut()`: what a device would still hold after a crash.
  const std::map<std::string, std::string, std::less<>>& written() const { return written_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, std::string, std::less<>> written_;
  int writeCount_ = 0;
};

}  // namespace engine
