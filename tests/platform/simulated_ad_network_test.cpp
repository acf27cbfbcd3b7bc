/*
 * Drives the simulated network by hand and checks when its answers arrive. Calls such as load,
 * show and closeShown may change the network's state at once, but the handlers run only when
 * deliverEvents is called with the current time. A small clock makes that call once a frame and a
 * log notes each event with its frame, so the tests can compare exact sequences. The last test
 * lets a world do the stepping instead.
 */
#include "platform/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"

namespace {

using platform::SimulatedAdNetwork;
using platform::SimulatedAdState;

constexpr double kFrame = 1.0 / 60.0;

// Steps a clock and delivers the network's events the way a world does once a frame.
struct Clock {
  // A reference, so the network has to be declared before its clock and outlive it.
  SimulatedAdNetwork& network;
  engine::Diagnostics diagnostics;
  double now = 0.0;
  int frame = 0;

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Time and frame number advance before the delivery, so a handler run by the first step sees
      // frame 1.
      now += kFrame;
      ++frame;
      network.deliverEvents(now, diagnostics);
    }
  }
};

// Records the five events of one rewarded advertisement with the frame they came in.
struct EventLog {
  std::vector<std::string> events;
  engine::RewardedAdEvents handlers(const Clock& clock) {
    // The clock is captured by reference and its frame is read when the event fires, not when the
    // handler is made. Log and clock must therefore live as long as events can still arrive.
    auto note = [this, &clock](const char* name) {
      return [this, &clock, name] { events.push_back(name + ("@" + std::to_string(clock.frame))); };
    };
    // The handlers are matched by position: loaded, failed to load, failed to show, reward,
    // closed. The tests below use the same order and leave the ones they don't need as {}.
    return {note("loaded"), note("failedToLoad"), note("failedToShow"), note("reward"),
            note("closed")};
  }
};

TEST(AdNetwork, LoadIsAnsweredAfterTheLatencyInGameTime) {
  struct Case {
    bool online;
    bool fill;
    double latency;
    const char* expected;
    SimulatedAdState state;
  };
  // The latency counts from the first delivery after the request, which is frame 2. At 60 frames a
  // second, 1.0 gives 2 + 60 = 62, 0.5 gives 2 + 30 = 32, 2.0 gives 2 + 120 = 122, and no latency
  // gives frame 2 itself. Failures wait just as long as successes.
  const Case cases[] = {
      {true, true, 1.0, "loaded@62", SimulatedAdState::Loaded},
      {true, true, 0.0, "loaded@2", SimulatedAdState::Loaded},
      {true, false, 0.5, "failedToLoad@32", SimulatedAdState::FailedToLoad},
      {false, true, 2.0, "failedToLoad@122", SimulatedAdState::FailedToLoad},
  };
  for (const Case& c : cases) {
    SimulatedAdNetwork network({c.online, c.fill, c.latency});
    Clock clock{network, {}};
    EventLog log;
    auto ad = network.createRewarded("unit-r");
    ad->subscribe(log.handlers(clock));
    clock.step();  // the request is made between frames 1 and 2
    ad->load();
    // 200 frames go well past the latest answer at 122, so a second, unwanted event would show in
    // the count below.
    clock.step(200);
    ASSERT_EQ(log.events.size(), 1u) << c.expected;
    EXPECT_EQ(log.events[0], c.expected);
    EXPECT_EQ(network.advertisements().at(0).state, c.state);
    EXPECT_EQ(ad->isLoaded(), c.state == SimulatedAdState::Loaded);
    EXPECT_EQ(network.internetReachable(), c.online);
  }
}

TEST(AdNetwork, TheViewerWatchesToTheRewardOrClosesEarly) {
  for (bool watch : {true, false}) {
    SimulatedAdNetwork network({true, true, 0.0});
    Clock clock{network, {}};
    EventLog log;
    auto ad = network.createRewarded("unit-r");
    ad->subscribe(log.handlers(clock));
    ad->load();
    clock.step();
    EXPECT_FALSE(network.watchToReward()) << "nothing is on screen yet";
    ad->show();
    // Ids start at 1, which leaves 0 to mean that nothing is on screen.
    EXPECT_EQ(network.showingId(), 1);
    EXPECT_FALSE(ad->isLoaded()) << "a shown advertisement does not show again";
    clock.step(5);
    // Both calls take the advertisement off the screen at once but leave its events for the next
    // delivery. Loading took frame 1 and the five idle steps end at frame 6, so the events carry
    // frame 7, with the reward ahead of the close.
    ASSERT_TRUE(watch ? network.watchToReward() : network.closeShown());
    EXPECT_EQ(network.showingId(), 0);
    clock.step();
    const std::vector<std::string> expected =
        watch ? std::vector<std::string>{"loaded@1", "reward@7", "closed@7"}
              : std::vector<std::string>{"loaded@1", "closed@7"};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(network.advertisements().at(0).rewardEarned, watch);
    EXPECT_EQ(network.advertisements().at(0).state, SimulatedAdState::Closed);
  }
}

TEST(AdNetwork, ShowingWhatCannotShowRaisesFailedToShow) {
  SimulatedAdNetwork network({true, true, 0.0});
  Clock clock{network, {}};
  EventLog log;
  auto ad = network.createRewarded("unit-r");
  ad->subscribe(log.handlers(clock));
  // The refusal is an event like the others: show itself reports nothing, and the handler runs in
  // frame 1.
  ad->show();  // not loaded
  clock.step();
  ad->load();
  clock.step();
  network.setOnline(false);
  ad->show();  // loaded, but offline
  clock.step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"failedToShow@1", "loaded@2", "failedToShow@3"}));
  EXPECT_EQ(network.showingId(), 0);
}

TEST(AdNetwork, EventsRaisedWhileDeliveringWaitForTheNextFrame) {
  SimulatedAdNetwork network({true, true, 0.0});
  Clock clock{network, {}};
  std::vector<int> loadedFrames;
  std::shared_ptr<engine::RewardedAd> ad;
  // Every load answered reloads a fresh advertisement at once, as the game's closed handler
  // does: the delivery must end rather than chase its own events.
  std::function<void()> request = [&] {
    // This assignment drops the test's hold on the previous advertisement while that one's own
    // loaded handler is still running, so the delivery has to cope with its source being replaced
    // under it.
    ad = network.createRewarded("unit-r");
    ad->subscribe({[&] {
                     loadedFrames.push_back(clock.frame);
                     request();
                   },
                   {},
                   {},
                   {},
                   {}});
    ad->load();
  };
  request();
  clock.step(3);
  // With no latency a load made during frame 1 could be answered in frame 1 as well; one entry per
  // frame shows that it waits for the next delivery.
  EXPECT_EQ(loadedFrames, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(network.advertisements().size(), 1u) << "replaced advertisements are forgotten";
}

TEST(AdNetwork, AThrowingHandlerIsReportedAndTheOthersStillRun) {
  SimulatedAdNetwork network({true, true, 0.0});
  Clock clock{network, {}};
  int loaded = 0;
  auto first = network.createRewarded("unit-a");
  // The throwing handler belongs to the advertisement loaded first, so the count of 1 below shows
  // that the delivery went on after the exception.
  first->subscribe({[] { throw std::runtime_error("boom"); }, {}, {}, {}, {}});
  auto second = network.createRewarded("unit-b");
  second->subscribe({[&] { ++loaded; }, {}, {}, {}, {}});
  first->load();
  second->load();
  clock.step();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(clock.diagnostics.contains("unit-a"));
  EXPECT_TRUE(clock.diagnostics.contains("loaded handler threw: boom"));
}

TEST(AdNetwork, BannersStayWhileInterstitialsAndRewardedGoWithTheirHolders) {
  SimulatedAdNetwork network({true, true, 0.0});
  Clock clock{network, {}};
  bool initialised = false;
  network.initialize([&] { initialised = true; });
  EXPECT_TRUE(network.initialized());
  EXPECT_FALSE(initialised) << "the completion comes during a frame";
  // The returned handle is dropped at the end of this statement, yet the banner must still load:
  // the network itself holds on to it.
  network.createBanner("unit-b")->load();
  {
    auto inter = network.createInterstitial("unit-i");
    inter->load();
    clock.step();
    EXPECT_TRUE(inter->isLoaded());
  }
  EXPECT_TRUE(initialised);
  network.createRewarded("unit-r");
  const auto ads = network.advertisements();
  ASSERT_EQ(ads.size(), 1u) << "the banner is kept; the others had no holder left";
  EXPECT_EQ(ads[0].format, engine::AdFormat::Banner);
  EXPECT_EQ(ads[0].state, SimulatedAdState::Loaded);
}

TEST(AdNetwork, AdvertisementsOutlivingTheNetworkDoNothing) {
  std::shared_ptr<engine::RewardedAd> ad;
  {
    SimulatedAdNetwork network;
    ad = network.createRewarded("unit-r");
  }
  // The inner scope has destroyed the network, so these calls run on a handle with nothing behind
  // it and must return without reaching for it.
  ad->load();
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
}

TEST(AdNetwork, TheWorldDeliversEventsInsideItsStep) {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  // The first step takes up the request and 0.1 seconds is six more frames, hence frame 7 below.
  // The network is declared before the world, which gets its address, and so is destroyed after
  // it.
  SimulatedAdNetwork network({true, true, 0.1});
  engine::World world(files, store, services);
  world.setAds(&network);
  EXPECT_EQ(world.ads(), &network);
  std::vector<std::uint64_t> frames;
  auto ad = network.createRewarded("unit-r");
  ad->subscribe({[&] { frames.push_back(world.frameCount()); }, {}, {}, {}, {}});
  ad->load();
  for (int i = 0; i < 10; ++i) {
    world.step(kFrame);
  }
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{7}));
}

}  // namespace
