#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class World;
}

namespace game {

/// The rewarded placement of the game screen: keeps a rewarded advertisement loaded while its
/// scene is up, shows the game screen's hint button only while one is ready, and opens the
/// hint view ("HintScene", added on top) once the player has earned the reward. A failed load
/// or show hides the button and checks the connection every 30 seconds of game time until
/// one is found, then requests again.
///
/// It belongs to its scene: each new one becomes `m_instance` (no check for an earlier one)
/// and requests an advertisement when it starts. In a world without an SDK, or with an empty
/// ad unit id, it requests nothing and leaves the hint button as the scene set it.
class MyAdReward : public engine::Component {
 public:
  /// Shows (`true`) or hides the game screen's hint button, if the game screen exists; called
  /// with the placement's world. `GameUICommon::setHintButtonVisible` unless a test puts a
  /// stand-in game screen in its place; null changes no button.
  using HintButtonHook = void (*)(engine::World& world, bool visible);
  static HintButtonHook hintButtonVisible;

  /// Game seconds between two checks of the connection after a failure.
  static constexpr double kRetrySeconds = 30.0;

  /// The placement created last; empty once its object is gone.
  static engine::Ref<MyAdReward> m_instance;

  /// The rewarded ad unit id, read from the settings when the placement is created.
  std::string reward_adUnitId;
  /// The rewarded advertisement requested last (shared with the SDK); null before the first.
  std::shared_ptr<engine::RewardedAd> rewardedAd;

  /// Creates a new rewarded advertisement, subscribes the five handlers (loaded, failed to
  /// load, failed to show, user earned reward, closed) and loads it with a plain request.
  void RequestRewardedVideo();
  /// Shows the rewarded advertisement if it has finished loading; otherwise nothing.
  void showRewardedVideo();

  /// Loaded: shows the hint button.
  void HandleRewardedAdLoaded();
  /// Failed to load: hides the hint button and starts the wait for a connection.
  void HandleRewardedAdFailedToLoad();
  /// Failed to show: hides the hint button and starts the wait for a connection.
  void HandleRewardedAdFailedToShow();
  /// Reward earned: loads "HintScene" on top of the loaded scenes.
  void HandleUserEarnedReward();
  /// Closed: requests the next advertisement; the hint button stays as it is meanwhile.
  void HandleRewardedAdClosed();
  /// Waits `kRetrySeconds`; with no internet, waits again; otherwise requests a new
  /// advertisement. A routine of this component: it ends with the placement's object.
  void _waitConnectReward();

  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void start() override;

 private:
  void setHintButton(bool visible);
};

}  // namespace game
