#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_sdk.h"

namespace platform {

/// How the simulated network behaves; every value can be changed while it runs.
struct SimulatedAdNetworkOptions {
  /// Whether the device is online. Offline, loads fail, shows fail and the internet is
  /// reported unreachable.
  bool online = true;
  /// Whether a load that is answered online gets an advertisement (fill) or none (no fill).
  bool fill = true;
  /// Game seconds from the frame of a load request to its answer (0: in that same frame).
  double loadLatencySeconds = 1.0;
};

/// What one advertisement of the network is doing.
enum class SimulatedAdState {
  Created,  ///< made, not loaded yet
  Loading,  ///< a request is under way
  Loaded,  ///< ready to show (a banner: on screen at the bottom)
  FailedToLoad,  ///< the last request got nothing
  Showing,  ///< on screen, waiting for the viewer
  FailedToShow,  ///< asked to show when it could not
  Closed,  ///< shown and closed; it does not show again
};

/// "created", "loading", "loaded", "failedToLoad", "showing", "failedToShow", "closed".
std::string_view stateName(SimulatedAdState state);
/// "banner", "interstitial", "rewarded".
std::string_view formatName(engine::AdFormat format);

/// An advertising SDK without a network: the desktop build shows what it does and tests and
/// scripts play the viewer. Loads are answered `loadLatencySeconds` of game time after the
/// frame they were asked in; a full-screen advertisement that is shown stays on screen until
/// the viewer watches it to the reward (`watchToReward`) or closes it early (`closeShown`).
/// Every event is queued and raised from `deliverEvents`, which the world calls once a frame
/// on the main thread; events raised while delivering wait for the next frame.
///
/// Advertisements it creates may outlive it (they then do nothing). Banners are kept by the
/// network, since a banner stays on screen whether or not the game keeps it.
class SimulatedAdNetwork final : public engine::AdSdk {
 public:
  /// One advertisement as the snapshot shows it.
  struct AdInfo {
    int id = 0;  ///< 1 for the first one created, then counting up
    engine::AdFormat format = engine::AdFormat::Banner;
    std::string adUnitId;
    SimulatedAdState state = SimulatedAdState::Created;
    bool rewardEarned = false;
  };

  explicit SimulatedAdNetwork(SimulatedAdNetworkOptions options = {});
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  const SimulatedAdNetworkOptions& options() const;
  void setOnline(bool online);
  void setFill(bool fill);
  /// Applies to requests made from now on; negative values count as 0.
  void setLoadLatency(double seconds);

  /// Whether `initialize` was called.
  bool initialized() const;
  /// The id of the full-screen advertisement on screen, or 0.
  int showingId() const;
  /// The format of the full-screen advertisement on screen; meaningful while `showingId()`
  /// is not 0.
  engine::AdFormat showingFormat() const;
  /// Whether a loaded banner is on screen at the bottom.
  bool bannerOnScreen() const;
  /// The advertisements still held by someone, in creation order.
  std::vector<AdInfo> advertisements() const;

  /// The viewer watches the advertisement on screen to its end: a rewarded one raises user
  /// earned reward, then closed; an interstitial just closes. False when none is on screen.
  bool watchToReward();
  /// The viewer closes the advertisement on screen before the reward: closed only. False
  /// when none is on screen.
  bool closeShown();

  void initialize(std::function<void()> onComplete) override;
  std::shared_ptr<engine::Advertisement> createBanner(std::string_view adUnitId) override;
  std::shared_ptr<engine::Advertisement> createInterstitial(std::string_view adUnitId) override;
  std::shared_ptr<engine::RewardedAd> createRewarded(std::string_view adUnitId) override;
  bool internetReachable() const override;
  void deliverEvents(double gameSeconds, engine::Diagnostics& diagnostics) override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace platform
