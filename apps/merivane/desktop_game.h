#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/merivane/desktop_run.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_services.h"

namespace app {

/// The game as the desktop runs it: the content folder, the saved game's store, the system
/// services, SDL_mixer sound, the simulated ad network and the world, torn down in the right order
/// (the world first).
class DesktopGame {
 public:
  /// `window`: the game plays in the window, for a player: the sound device is wanted (it
  /// opens with `openAudioDevice`, once the first frame is on screen), and the addresses the
  /// game opens go to the system. Otherwise (a screenshot) there is no sound device, and
  /// addresses are kept (`openedAddresses`) and said on `err` instead of opened. The saved game
  /// is kept in `options.storePath`, or in memory without one. Diagnostics go to `err` as they
  /// happen. `wrapStore`, when given, takes the opened store and returns the one the game
  /// writes to (a front end that must do more after each durable write wraps it).
  using StoreWrapper =
      std::function<std::unique_ptr<engine::KeyValueStore>(std::unique_ptr<engine::KeyValueStore>)>;
  DesktopGame(const DesktopOptions& options, bool window, std::ostream& err,
              const StoreWrapper& wrapStore = {});

  engine::World& world() { return world_; }
  const engine::FileSystem& files() const { return files_; }
  platform::SdlSystemServices& services() { return services_; }
  /// The simulated ad network the game's placements use (online, filling, 1 s latency).
  platform::SimulatedAdNetwork& ads() { return ads_; }
  /// False, said on `err`, when another running game holds the store: the caller must stop
  /// (exit 4) without playing.
  bool ownsStore(std::ostream& err) const;
  /// Every address the game opened in a run outside the window, oldest first.
  const std::vector<std::string>& openedAddresses() const { return opened_; }
  /// Loads the first scene; false (reported) when it does not load.
  bool start();
  /// Opens the sound device when it is wanted and not open yet: the music playing by then
  /// starts. A device that does not open is reported once; the game plays on silent.
  void openAudioDevice();

 private:
  platform::PosixFileSystem files_;
  // Written while `store_` is opened, so declared (and made) before it.
  std::string storeProblem_;
  bool storeInUse_ = false;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::vector<std::string> opened_;
  platform::SdlSystemServices services_;
  bool wantsAudioDevice_;
  bool audioDeviceTried_ = false;
  platform::SdlAudio audio_;
  platform::SimulatedAdNetwork ads_;
  engine::World world_;
};

}  // namespace app
