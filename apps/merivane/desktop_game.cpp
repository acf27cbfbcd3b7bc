#include "apps/merivane/desktop_game.h"

#include <ostream>

#include "game/app/game_components.h"
#include "game/core/defines_common.h"
#include "platform/posix/durable_file_store.h"

namespace app {

namespace {

std::unique_ptr<engine::KeyValueStore> openFileStore(const DesktopOptions& options,
                                                     bool preferenceStore, std::string& problem,
                                                     bool& inUse) {
  std::optional<std::string> path = options.storePath;
  if (!path && preferenceStore) {
    path = platform::preferenceStorePath(problem);
  }
  if (!path) {
    return std::make_unique<engine::MemoryKeyValueStore>();
  }
  auto store = std::make_unique<platform::DurableFileStore>(*path);
  if (!store->openError().empty()) {
    problem = store->openError();
  }
  inUse = store->inUse();
  return store;
}

std::unique_ptr<engine::KeyValueStore> openStore(const DesktopOptions& options,
                                                 bool preferenceStore, std::string& problem,
                                                 bool& inUse,
                                                 const DesktopGame::StoreWrapper& wrap) {
  std::unique_ptr<engine::KeyValueStore> store =
      openFileStore(options, preferenceStore, problem, inUse);
  return wrap ? wrap(std::move(store)) : std::move(store);
}

}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options, bool withAudioDevice, bool preferenceStore,
                         std::ostream& err, const StoreWrapper& wrapStore)
    : files_(options.resourcesDir),
      store_(openStore(options, preferenceStore, storeProblem_, storeInUse_, wrapStore)),
      services_(options.language),
      wantsAudioDevice_(withAudioDevice),
      audio_(files_, false),
      world_(files_, *store_, services_) {
  files_.reportTo(&world_.diagnostics());
  world_.setAudio(&audio_);
  world_.setAds(&ads_);
  world_.diagnostics().setSink([&err](const engine::Diagnostic& d) {
    err << "merivane: " << d.where << ": " << d.what << "\n";
  });
  if (!storeProblem_.empty() && !storeInUse_) {
    world_.diagnostics().report("store", storeProblem_);
  }
  game::registerGameComponents(world_.registry());
}

bool DesktopGame::ownsStore(std::ostream& err) const {
  if (storeInUse_) {
    err << "merivane: " << storeProblem_ << "; not started\n";
  }
  return !storeInUse_;
}

bool DesktopGame::start() {
  return world_.loadSceneNow(game::scene_names::kHome);
}

void DesktopGame::openAudioDevice() {
  if (!wantsAudioDevice_ || audioDeviceTried_) {
    return;
  }
  audioDeviceTried_ = true;
  if (!audio_.openDevice(world_.diagnostics())) {
    world_.diagnostics().report("audio", "no sound: " + audio_.deviceError());
  }
}

}  // namespace app
