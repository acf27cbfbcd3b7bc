/*
 * Plays the part of an advertising SDK inside the process: advertisements change state at once on
 * `load`, `show` or a close, while their handlers run later, from `deliverEvents`. The network,
 * its advertisements and the event queue meet in one shared `Core`, to which advertisements hold
 * only weak references. Calls raise events into the queue; `deliverEvents`, called with the
 * current game time, stamps new ones, takes out those that are due and calls the subscribed
 * handlers in queue order. Nothing is answered unless it keeps being called.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/diagnostics.h"

namespace platform {

namespace {

class SimulatedAd;

/// What an event does when it is delivered.
enum class EventKind { Initialized, LoadAnswered, FailedToShow, UserEarnedReward, Closed };

// One queued answer. The weak reference lets an advertisement die while its answer waits; such an
// event is skipped at delivery.
struct PendingEvent {
  EventKind kind = EventKind::Initialized;
  std::weak_ptr<SimulatedAd> ad;
  /// Seconds to wait from the frame it was raised in; turned into `due` at the next delivery.
  double delay = 0.0;
  // Game time at which the event may be delivered; meaningful only once `timed` is set.
  double due = 0.0;
  bool timed = false;
};

}  // namespace

// The state shared by the network and its advertisements. It is held by shared_ptr so that an
// advertisement outliving the network finds its weak reference expired and does nothing, instead
// of reaching into freed memory.
struct SimulatedAdNetwork::Core {
  SimulatedAdNetworkOptions options;
  bool initialized = false;
  std::function<void()> onInitialized;
  int nextId = 1;
  // Every advertisement made and perhaps already gone; expired entries are skipped by readers and
  // removed by `makeAd`.
  std::vector<std::weak_ptr<SimulatedAd>> ads;
  // Owning references: a banner stays alive as long as the core, even when the caller drops its
  // pointer. Other formats live only as long as their holders.
  std::vector<std::shared_ptr<SimulatedAd>> banners;
  // The full-screen advertisement now shown. Being weak, it frees the screen by itself when the
  // owner drops that advertisement.
  std::weak_ptr<SimulatedAd> showing;
  std::vector<PendingEvent> queue;
  // Kept between deliveries so that its capacity is reused.
  std::vector<PendingEvent> dueScratch;

  void raise(EventKind kind, const std::shared_ptr<SimulatedAd>& ad, double delay = 0.0) {
    queue.push_back(PendingEvent{kind, ad, delay, 0.0, false});
  }
};

namespace {

// One advertisement of any format; banners and interstitials use the rewarded interface too and
// simply get no reward event. It must be owned by a shared_ptr, because `load` and `show` hand out
// references to themselves.
class SimulatedAd final : public engine::RewardedAd,
                          public std::enable_shared_from_this<SimulatedAd> {
 public:
  SimulatedAd(std::weak_ptr<SimulatedAdNetwork::Core> core, engine::AdFormat format,
              std::string adUnitId, int id)
      : core_(std::move(core)), format_(format), adUnitId_(std::move(adUnitId)), id_(id) {}

  engine::AdFormat format() const override { return format_; }

  void load() override {
    auto core = core_.lock();
    // A load during showing is ignored, so the state stays Showing until the advertisement is
    // closed.
    if (core == nullptr || state_ == SimulatedAdState::Showing) {
      return;
    }
    // Set at once, so a loaded advertisement stops being loaded when it is loaded again. The
    // answer follows after the latency in force at this moment; a later `setLoadLatency` does not
    // move it.
    state_ = SimulatedAdState::Loading;
    core->raise(EventKind::LoadAnswered, shared_from_this(), core->options.loadLatencySeconds);
  }

  bool isLoaded() const override { return state_ == SimulatedAdState::Loaded; }

  void show() override {
    auto core = core_.lock();
    if (core == nullptr || format_ == engine::AdFormat::Banner) {
      return;
    }
    // One full-screen advertisement at a time, counted over the whole network.
    const bool screenFree = core->showing.expired();
    if (state_ == SimulatedAdState::Loaded && core->options.online && screenFree) {
      state_ = SimulatedAdState::Showing;
      core->showing = weak_from_this();
      return;
    }
    // A failed attempt uses up a loaded advertisement: after `show` while offline, `isLoaded` is
    // false and `load` is needed again. One that is already on screen keeps its state and stays
    // there, though the failure event is still raised.
    if (state_ != SimulatedAdState::Showing) {
      state_ = SimulatedAdState::FailedToShow;
    }
    core->raise(EventKind::FailedToShow, shared_from_this());
  }

  // Replaces the whole set of handlers; events already queued go to the new ones, since handlers
  // are looked up at delivery.
  void subscribe(engine::RewardedAdEvents events) override { events_ = std::move(events); }

  const std::string& adUnitId() const { return adUnitId_; }
  int id() const { return id_; }
  SimulatedAdState state() const { return state_; }
  void setState(SimulatedAdState state) { state_ = state; }
  bool rewardEarned() const { return rewardEarned_; }
  void setRewardEarned() { rewardEarned_ = true; }
  const engine::RewardedAdEvents& events() const { return events_; }

 private:
  std::weak_ptr<SimulatedAdNetwork::Core> core_;
  engine::AdFormat format_;
  std::string adUnitId_;
  int id_;
  SimulatedAdState state_ = SimulatedAdState::Created;
  bool rewardEarned_ = false;
  engine::RewardedAdEvents events_;
};

std::shared_ptr<SimulatedAd> makeAd(const std::shared_ptr<SimulatedAdNetwork::Core>& core,
                                    engine::AdFormat format, std::string_view adUnitId) {
  // Dead entries are dropped on each creation, which keeps the list from growing with every
  // advertisement ever made.
  std::erase_if(core->ads, [](const std::weak_ptr<SimulatedAd>& ad) { return ad.expired(); });
  // Ids start at 1 and are not reused, which leaves 0 free to mean "none" in `showingId`.
  auto ad = std::make_shared<SimulatedAd>(core, format, std::string(adUnitId), core->nextId++);
  core->ads.push_back(ad);
  return ad;
}

/// Calls one subscribed handler; a throw is reported and does not stop the delivery.
void fire(const std::function<void()>& handler, const char* event, const SimulatedAd& ad,
          engine::Diagnostics& diagnostics) {
  // Handlers are optional; an unset one is skipped, as calling an empty std::function would throw.
  if (!handler) {
    return;
  }
  // A handler may replace the advertisement (and so its handlers) while it runs.
  std::function<void()> call = handler;
  try {
    call();
  } catch (const std::exception& e) {
    diagnostics.report("advertisement " + std::to_string(ad.id()) + " (" + ad.adUnitId() + ")",
                       std::string(event) + " handler threw: " + e.what());
  } catch (...) {
    diagnostics.report("advertisement " + std::to_string(ad.id()) + " (" + ad.adUnitId() + ")",
                       std::string(event) + " handler threw");
  }
}

}  // namespace

std::string_view stateName(SimulatedAdState state) {
  switch (state) {
    case SimulatedAdState::Created:
      return "created";
    case SimulatedAdState::Loading:
      return "loading";
    case SimulatedAdState::Loaded:
      return "loaded";
    case SimulatedAdState::FailedToLoad:
      return "failedToLoad";
    case SimulatedAdState::Showing:
      return "showing";
    case SimulatedAdState::FailedToShow:
      return "failedToShow";
    case SimulatedAdState::Closed:
      return "closed";
  }
  return "unknown";
}

std::string_view formatName(engine::AdFormat format) {
  switch (format) {
    case engine::AdFormat::Banner:
      return "banner";
    case engine::AdFormat::Interstitial:
      return "interstitial";
    case engine::AdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkOptions options)
    : core_(std::make_shared<Core>()) {
  core_->options = options;
  // Passed through the setter so that a negative latency in the options becomes 0.
  setLoadLatency(options.loadLatencySeconds);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

const SimulatedAdNetworkOptions& SimulatedAdNetwork::options() const {
  return core_->options;
}
void SimulatedAdNetwork::setOnline(bool online) {
  core_->options.online = online;
}
void SimulatedAdNetwork::setFill(bool fill) {
  core_->options.fill = fill;
}
void SimulatedAdNetwork::setLoadLatency(double seconds) {
  // Written as a test for greater than zero so that NaN also ends up as 0.
  core_->options.loadLatencySeconds = seconds > 0.0 ? seconds : 0.0;
}
bool SimulatedAdNetwork::initialized() const {
  return core_->initialized;
}

int SimulatedAdNetwork::showingId() const {
  auto ad = core_->showing.lock();
  return ad ? ad->id() : 0;
}

engine::AdFormat SimulatedAdNetwork::showingFormat() const {
  auto ad = core_->showing.lock();
  // With nothing shown this still answers Interstitial, so callers need to check `showingId`
  // first, as `AdViewer::rewarded` does.
  return ad ? ad->format() : engine::AdFormat::Interstitial;
}

bool SimulatedAdNetwork::bannerOnScreen() const {
  for (const std::weak_ptr<SimulatedAd>& weak : core_->ads) {
    // A banner has no show step: it counts as on screen as soon as it is loaded.
    if (auto ad = weak.lock();
        ad && ad->format() == engine::AdFormat::Banner && ad->state() == SimulatedAdState::Loaded) {
      return true;
    }
  }
  return false;
}

std::vector<SimulatedAdNetwork::AdInfo> SimulatedAdNetwork::advertisements() const {
  std::vector<AdInfo> out;
  for (const std::weak_ptr<SimulatedAd>& weak : core_->ads) {
    if (auto ad = weak.lock()) {
      out.push_back(
          AdInfo{ad->id(), ad->format(), ad->adUnitId(), ad->state(), ad->rewardEarned()});
    }
  }
  return out;
}

bool SimulatedAdNetwork::watchToReward() {
  auto ad = core_->showing.lock();
  if (ad == nullptr) {
    return false;
  }
  // The screen is freed here, before any handler runs, so another advertisement can be shown
  // straight from the closed handler.
  core_->showing.reset();
  ad->setState(SimulatedAdState::Closed);
  if (ad->format() == engine::AdFormat::Rewarded) {
    ad->setRewardEarned();
    // Raised before Closed. Both have no delay and the queue keeps its order, so the reward
    // handler runs first, within the same delivery.
    core_->raise(EventKind::UserEarnedReward, ad);
  }
  core_->raise(EventKind::Closed, ad);
  return true;
}

bool SimulatedAdNetwork::closeShown() {
  auto ad = core_->showing.lock();
  if (ad == nullptr) {
    return false;
  }
  core_->showing.reset();
  ad->setState(SimulatedAdState::Closed);
  // No reward event is raised on this path, whatever the format.
  core_->raise(EventKind::Closed, ad);
  return true;
}

void SimulatedAdNetwork::initialize(std::function<void()> onComplete) {
  // Later calls do nothing, and their `onComplete` is dropped without being called.
  if (core_->initialized) {
    return;
  }
  // True from here on, although the callback runs only at the next delivery.
  core_->initialized = true;
  core_->onInitialized = std::move(onComplete);
  core_->raise(EventKind::Initialized, nullptr);
}

std::shared_ptr<engine::Advertisement> SimulatedAdNetwork::createBanner(std::string_view adUnitId) {
  auto ad = makeAd(core_, engine::AdFormat::Banner, adUnitId);
  core_->banners.push_back(ad);
  return ad;
}

std::shared_ptr<engine::Advertisement> SimulatedAdNetwork::createInterstitial(
    std::string_view adUnitId) {
  return makeAd(core_, engine::AdFormat::Interstitial, adUnitId);
}

std::shared_ptr<engine::RewardedAd> SimulatedAdNetwork::createRewarded(std::string_view adUnitId) {
  return makeAd(core_, engine::AdFormat::Rewarded, adUnitId);
}

bool SimulatedAdNetwork::internetReachable() const {
  return core_->options.online;
}

void SimulatedAdNetwork::deliverEvents(double gameSeconds, engine::Diagnostics& diagnostics) {
  // Keep the core alive even if a handler tears down what holds the network.
  std::shared_ptr<Core> core = core_;
  std::vector<PendingEvent>& due = core->dueScratch;
  due.clear();
  for (PendingEvent& event : core->queue) {
    // The delay counts from the first delivery that sees the event, not from the call that raised
    // it. With a delay of 0.5 and a first delivery at 10.0, `due` is 10.5; with no delay the event
    // goes out in this same delivery.
    if (!event.timed) {
      event.timed = true;
      event.due = gameSeconds + event.delay;
    }
  }
  // Events raised by the handlers below land in `queue` and wait for the next frame.
  auto isDue = [gameSeconds](const PendingEvent& e) { return e.due <= gameSeconds + 1e-9; };
  for (PendingEvent& event : core->queue) {
    if (isDue(event)) {
      due.push_back(std::move(event));
    }
  }
  // The entries moved out above still answer `isDue` correctly, because moving a PendingEvent only
  // copies its numbers. No handler has run since that loop, so exactly those entries are removed.
  std::erase_if(core->queue, [&](const PendingEvent& e) { return e.timed && isDue(e); });

  for (size_t i = 0; i < due.size(); ++i) {
    const PendingEvent event = std::move(due[i]);
    if (event.kind == EventKind::Initialized) {
      // Taken out of the core before the call, so the callback and whatever it captured are
      // released once it has run. The explicit null is needed because a moved-from std::function
      // has an unspecified value.
      std::function<void()> done = std::move(core->onInitialized);
      core->onInitialized = nullptr;
      if (done) {
        try {
          done();
        } catch (...) {
          diagnostics.report("advertising SDK", "initialisation handler threw");
        }
      }
      continue;
    }
    // The lock also keeps the advertisement alive through its own handler, even if that handler
    // drops the last outside reference.
    std::shared_ptr<SimulatedAd> ad = event.ad.lock();
    if (ad == nullptr) {
      continue;
    }
    const engine::RewardedAdEvents& events = ad->events();
    switch (event.kind) {
      case EventKind::LoadAnswered:
        // Two `load` calls in a row queue two answers; once the first has moved the state on, the
        // second finds it no longer Loading and is dropped.
        if (ad->state() != SimulatedAdState::Loading) {
          break;
        }
        // Decided at delivery, not at the request: going offline while a load is pending makes it
        // fail.
        if (core->options.online && core->options.fill) {
          // The state changes before the handler is called, so a handler that calls `show` at once
          // finds the advertisement loaded.
          ad->setState(SimulatedAdState::Loaded);
          fire(events.onAdLoaded, "loaded", *ad, diagnostics);
        } else {
          ad->setState(SimulatedAdState::FailedToLoad);
          fire(events.onAdFailedToLoad, "failed to load", *ad, diagnostics);
        }
        break;
      case EventKind::FailedToShow:
        fire(events.onAdFailedToShow, "failed to show", *ad, diagnostics);
        break;
      case EventKind::UserEarnedReward:
        fire(events.onUserEarnedReward, "user earned reward", *ad, diagnostics);
        break;
      case EventKind::Closed:
        fire(events.onAdClosed, "closed", *ad, diagnostics);
        break;
      case EventKind::Initialized:
        break;
    }
  }
  due.clear();
}

}  // namespace platform
