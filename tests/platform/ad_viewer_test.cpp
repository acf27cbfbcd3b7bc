/*
 * Drives the advertisement viewer frame by frame against a simulated network and checks which
 * presses it takes and which events follow. Presses wait in the Input; the viewer's update removes
 * those that belong to the advertisement, and the outcome reaches the subscriber when the network
 * delivers its events. A frame therefore always updates first and delivers second.
 */
#include "platform/ads/ad_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/input.h"
#include "platform/ads/simulated_ad_network.h"

namespace {

using platform::AdViewer;
using platform::SimulatedAdNetwork;

constexpr engine::Vec2 kScreen{540, 960};
constexpr double kFrame = 1.0 / 60.0;

// A rewarded advertisement loaded and shown, with the viewer in front of it.
struct Shown {
  SimulatedAdNetwork network{{true, true, 0.0}};
  engine::Diagnostics diagnostics;
  std::vector<std::string> events;
  // The advertisement and the viewer are both made from the network, so it has to be declared
  // above them.
  std::shared_ptr<engine::RewardedAd> ad = network.createRewarded("unit");
  AdViewer viewer{network};
  engine::Input input;

  Shown() {
    auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
    // The callbacks go by position, so the names must keep this order. Each one just appends its
    // name to events.
    ad->subscribe({note("loaded"), note("failedToLoad"), note("failedToShow"), note("reward"),
                   note("closed")});
    ad->load();
    // Loading and showing each need a delivery before the next step. The list is cleared at the
    // end, so a test sees only what its own frames cause.
    network.deliverEvents(0.0, diagnostics);
    ad->show();
    network.deliverEvents(0.0, diagnostics);
    events.clear();
  }
  // One frame of the window: the viewer first, then the events reach the game.
  void frame(double seconds = kFrame) {
    viewer.update(input, kScreen, seconds);
    network.deliverEvents(0.0, diagnostics);
  }
  engine::Vec2 closeButton() const { return AdViewer::layout(kScreen).close.center(); }
};

TEST(AdViewer, ARewardedAdvertisementPaysAfterItsCountdown) {
  Shown s;
  ASSERT_TRUE(s.viewer.fullScreen());
  EXPECT_TRUE(s.viewer.rewarded());
  // The countdown is 5 seconds, 300 frames of 1/60. After 299 one frame is left, and the 300th
  // pays and then closes. The tolerance below absorbs the rounding of the repeated subtraction.
  for (int i = 0; i < 299; ++i) {
    s.frame();
  }
  EXPECT_TRUE(s.events.empty()) << "still counting down";
  EXPECT_NEAR(s.viewer.secondsLeft(), 1.0 / 60.0, 1e-6);
  s.frame();
  EXPECT_EQ(s.events, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_FALSE(s.viewer.fullScreen());
}

TEST(AdViewer, ClosingEarlyGivesNoRewardAndPressesNeverReachTheGame) {
  Shown s;
  s.input.press({270, 480});
  s.input.release({270, 480});
  s.frame();
  EXPECT_EQ(s.input.queuedCount(), 0u) << "the panel takes every press";
  EXPECT_TRUE(s.events.empty()) << "a press beside the close button does nothing";
  // Press and release go in separate frames to show that the press alone closes nothing.
  s.input.press(s.closeButton());
  s.frame();
  EXPECT_TRUE(s.events.empty()) << "the button acts on the release";
  s.input.release(s.closeButton());
  s.frame();
  EXPECT_EQ(s.events, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(s.viewer.fullScreen());
  // With nothing on screen, presses go to the game again.
  s.input.press({270, 480});
  s.frame();
  EXPECT_EQ(s.input.queuedCount(), 1u);
}

TEST(AdViewer, TheBannerStripTakesThePressesOnIt) {
  SimulatedAdNetwork network{{true, true, 0.0}};
  engine::Diagnostics diagnostics;
  auto banner = network.createBanner("banner");
  banner->load();
  network.deliverEvents(0.0, diagnostics);
  AdViewer viewer{network};
  ASSERT_TRUE(viewer.banner());
  engine::Input input;
  const engine::Rect strip = AdViewer::layout(kScreen).banner;
  input.press(strip.center());
  input.press({270, 600});
  viewer.update(input, kScreen, kFrame);
  // Both presses were queued before the update, so the one left shows that a banner, unlike a
  // full-screen advertisement, takes only what falls on it.
  EXPECT_EQ(input.queuedCount(), 1u) << "only the press above the strip stays";
}

}  // namespace
