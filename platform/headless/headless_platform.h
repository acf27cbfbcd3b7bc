#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/headless_audio.h"
#include "platform/posix/posix_file_system.h"

namespace platform {

/// The fixed step of the headless loop: 1/60 s.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

/// How a headless run is set up.
struct HeadlessOptions {
  std::string resourcesDir = "resources";
  /// The file of the durable store; none keeps the store in memory for this run only.
  std::optional<std::string> storePath;
  engine::SystemLanguage language = engine::SystemLanguage::Japanese;
  /// How the simulated ad network starts out.
  SimulatedAdNetworkOptions ads;
};

/// The services of a headless run: the content folder on disk, a durable or memory store,
/// system services that record what the game asks of them, audio that logs, and a simulated
/// ad network.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const HeadlessOptions& options);

  const engine::FileSystem& files() const { return files_; }
  engine::KeyValueStore& store() { return *store_; }
  engine::RecordingSystemServices& services() { return services_; }
  /// Silent audio that logs every play, one-shot and stop.
  HeadlessAudio& audio() { return audio_; }
  /// The simulated ad network the run's world shows advertisements through.
  SimulatedAdNetwork& ads() { return ads_; }

  /// "memory", or the path of the store's file.
  const std::string& storeName() const { return storeName_; }
  /// What was wrong with the store's file when it was opened; empty when nothing was.
  const std::string& storeOpenError() const { return storeOpenError_; }
  /// Whether another running game holds the store's file; the run must not start.
  bool storeInUse() const { return storeInUse_; }

  /// Where content files that exist but are not read are reported (the run's world).
  void reportFileProblemsTo(engine::Diagnostics& diagnostics) { files_.reportTo(&diagnostics); }

 private:
  PosixFileSystem files_;
  std::unique_ptr<engine::KeyValueStore> store_;
  engine::RecordingSystemServices services_;
  HeadlessAudio audio_;
  SimulatedAdNetwork ads_;
  std::string storeName_;
  std::string storeOpenError_;
  bool storeInUse_ = false;
};

}  // namespace platform
