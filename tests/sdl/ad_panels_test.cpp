/*
 * Checks two ways the advertisement panels avoid needless drawing. The first test plays frames
 * through a viewer and compares the look computed after each: it must stay equal for an
 * interstitial and change for a rewarded countdown. The second asks a font for words and compares
 * the texture pointers it returns, to see which were kept.
 */
#include "platform/sdl/ad_panels.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/diagnostics.h"
#include "engine/input.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/sdl/offscreen.h"

namespace {

constexpr engine::Vec2 kScreen{540, 960};
constexpr double kFrame = 1.0 / 60.0;

struct Network {
  // Declared before the viewer, which is built from it: members are initialised in the order they
  // are declared.
  platform::SimulatedAdNetwork network{{true, true, 0.0}};
  engine::Diagnostics diagnostics;
  platform::AdViewer viewer{network};
  engine::Input input;

  template <class Ad>
  void show(Ad& ad) {
    // The latency is zero, so a delivery at time 0.0 already answers the load, and show finds a
    // loaded advertisement. The second delivery hands out whatever showing it raised.
    ad.load();
    network.deliverEvents(0.0, diagnostics);
    ad.show();
    network.deliverEvents(0.0, diagnostics);
  }
  void frame() {
    // The viewer goes first, so events it causes are delivered within the same frame.
    viewer.update(input, kScreen, kFrame);
    network.deliverEvents(0.0, diagnostics);
  }
};

// The window draws again only when the look changes: a still panel must keep its look, a
// counting one must change it as its bar shrinks.
TEST(AdPanels, OnlyACountdownChangesTheLookFromFrameToFrame) {
  Network still;
  auto interstitial = still.network.createInterstitial("unit");
  still.show(*interstitial);
  const platform::AdPanelsLook first = platform::adPanelsLook(still.viewer, kScreen);
  ASSERT_TRUE(first.fullScreen);
  for (int i = 0; i < 120; ++i) {
    still.frame();
    EXPECT_EQ(platform::adPanelsLook(still.viewer, kScreen), first) << "frame " << i;
  }

  Network counting;
  auto rewarded = counting.network.createRewarded("unit");
  counting.show(*rewarded);
  platform::AdPanelsLook last = platform::adPanelsLook(counting.viewer, kScreen);
  EXPECT_TRUE(last.rewarded);
  EXPECT_EQ(last.secondsShown, 5);
  int changes = 0;
  for (int i = 0; i < 150; ++i) {
    counting.frame();
    const platform::AdPanelsLook now = platform::adPanelsLook(counting.viewer, kScreen);
    EXPECT_LE(now.barWidth, last.barWidth);
    changes += now == last ? 0 : 1;
    last = now;
  }
  // 150 frames are 2.5 seconds, which leaves 2.5 of the 5; the panel shows 3, so a started second
  // counts as a whole one.
  EXPECT_EQ(last.secondsShown, 3);
  // More than half of the 150 frames must differ; the seconds alone would change the look only a
  // few times.
  EXPECT_GT(changes, 75) << "the bar moves about a pixel and a half a frame";
}

}  // namespace

namespace {

// A panel drawn every frame must not rasterise its words every frame.
TEST(AdPanels, TheFontKeepsTheWordsItWroteLately) {
  platform::OffscreenTarget target(270, 480);
  ASSERT_TRUE(target.ok()) << target.error();
  platform::AdFont font("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 18);
  ASSERT_NE(font.get(), nullptr);
  int w = 0;
  int h = 0;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Texture* first = font.word(target.renderer(), "あと 5 秒で報酬", white, w, h);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(w, 0);
  EXPECT_EQ(font.word(target.renderer(), "あと 5 秒で報酬", white, w, h), first);
  EXPECT_NE(font.word(target.renderer(), "あと 4 秒で報酬", white, w, h), first);
  EXPECT_NE(font.word(target.renderer(), "あと 5 秒で報酬", {90, 90, 90, 255}, w, h), first)
      << "another colour is another word";
  // The two other words asked for in between have not pushed the first one out.
  EXPECT_EQ(font.word(target.renderer(), "あと 5 秒で報酬", white, w, h), first);
}

}  // namespace
