#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Diagnostics;

/// The three kinds of advertisement the game places.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// One advertisement created for an ad unit: loaded with a plain request (no options), then
/// shown once it has loaded. The SDK that made it keeps what it needs of it; holders share it.
class Advertisement {
 public:
  virtual ~Advertisement() = default;

  virtual AdFormat format() const = 0;
  /// Loads it with a plain request. The answer comes later, during a frame.
  virtual void load() = 0;
  /// Whether it has finished loading and has not been shown yet.
  virtual bool isLoaded() const = 0;
  /// Shows it (a banner: at the bottom of the screen, in the standard banner size).
  virtual void show() = 0;
};

/// What a rewarded advertisement tells its subscriber. Each handler may be empty (no
/// subscriber). They are called on the main thread, during a frame (see `AdSdk`).
struct RewardedAdEvents {
  std::function<void()> onAdLoaded;
  std::function<void()> onAdFailedToLoad;
  std::function<void()> onAdFailedToShow;
  std::function<void()> onUserEarnedReward;
  std::function<void()> onAdClosed;
};

/// A rewarded advertisement: an advertisement with the five events.
class RewardedAd : public Advertisement {
 public:
  /// Replaces the subscribed handlers.
  virtual void subscribe(RewardedAdEvents events) = 0;
};

/// The mobile advertising SDK as the game sees it. A platform implements it; `World::setAds`
/// installs it. Every event reaches the game on the main thread inside `World::step`, which
/// calls `deliverEvents` once a frame after the waiting routines; no implementation may call
/// the game from another thread.
class AdSdk {
 public:
  virtual ~AdSdk() = default;

  /// Starts the SDK; `onComplete` (may be empty) is called once it is ready, during a frame.
  virtual void initialize(std::function<void()> onComplete) = 0;
  /// A banner view for `adUnitId`, in the standard size, anchored at the bottom of the screen.
  virtual std::shared_ptr<Advertisement> createBanner(std::string_view adUnitId) = 0;
  virtual std::shared_ptr<Advertisement> createInterstitial(std::string_view adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(std::string_view adUnitId) = 0;

  /// Whether the device can reach the internet at all. The game asks the SDK because the
  /// advertisements are the only thing of the game that needs a network.
  virtual bool internetReachable() const = 0;

  /// Calls the handlers of the events that are due at `gameSeconds` of game time, in the
  /// order they were raised. A handler that throws is reported to `diagnostics` and the
  /// delivery goes on with the next event.
  virtual void deliverEvents(double gameSeconds, Diagnostics& diagnostics) = 0;
};

}  // namespace engine
