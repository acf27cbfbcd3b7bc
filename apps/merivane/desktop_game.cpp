/*
 * Builds the game's parts in member order, the store and services first and the world over them
 * last, then connects them to the world's diagnostics, which print to the caller's stream. The
 * caller is expected to ask ownsStore before start, and to call openAudioDevice later. The stream
 * is held by reference in callbacks, so it must outlive the game.
 */
#include "apps/merivane/desktop_game.h"

#include <ostream>

#include "game/app/game_components.h"
#include "game/core/defines_common.h"
#include "platform/posix/durable_file_store.h"

namespace app {

namespace {

std::unique_ptr<engine::KeyValueStore> openFileStore(const DesktopOptions& options,
                                                     std::string& problem, bool& inUse) {
  // Starts from the problem the options carry; an error on opening the file replaces it.
  problem = options.storeProblem;
  if (!options.storePath) {
    return std::make_unique<engine::MemoryKeyValueStore>();
  }
  auto store = std::make_unique<platform::DurableFileStore>(*options.storePath);
  if (!store->openError().empty()) {
    problem = store->openError();
  }
  // Asked here because the caller gets a plain KeyValueStore, possibly wrapped.
  inUse = store->inUse();
  return store;
}

std::unique_ptr<engine::KeyValueStore> openStore(const DesktopOptions& options,
                                                 std::string& problem, bool& inUse,
                                                 const DesktopGame::StoreWrapper& wrap) {
  std::unique_ptr<engine::KeyValueStore> store = openFileStore(options, problem, inUse);
  return wrap ? wrap(std::move(store)) : std::move(store);
}

}  // namespace

DesktopGame::DesktopGame(const DesktopOptions& options, bool window, std::ostream& err,
                         const StoreWrapper& wrapStore)
    : files_(options.resourcesDir),
      store_(openStore(options, storeProblem_, storeInUse_, wrapStore)),
      services_(options.language,
                window ? platform::SdlSystemServices::Opener()
                       : platform::SdlSystemServices::Opener([this, &err](const char* address) {
                           // Only the window's player asked for it.
                           opened_.emplace_back(address);
                           err << "merivane: not opened outside the "
                                  "window: "
                               << address << "\n";
                           return 0;
                         })),
      wantsAudioDevice_(window),
      audio_(files_, false),
      world_(files_, *store_, services_) {
  files_.reportTo(&world_.diagnostics());
  world_.setAudio(&audio_);
  world_.setAds(&ads_);
  // The sink must be set before the report below, or that message would not reach the stream.
  world_.diagnostics().setSink([&err](const engine::Diagnostic& d) {
    err << "merivane: " << d.where << ": " << d.what << "\n";
  });
  // A store held by another game is left to ownsStore, so the problem is not printed twice.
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
  // Set before the attempt, so a device that fails is neither retried nor reported again on later
  // calls.
  audioDeviceTried_ = true;
  if (!audio_.openDevice(world_.diagnostics())) {
    world_.diagnostics().report("audio", "no sound: " + audio_.deviceError());
  }
}

}  // namespace app
