// The banner and interstitial placements that the home scene brings along for the whole run.

#include <gtest/gtest.h>

#include <vector>

#include "game/ads/my_ad_banner2.h"
#include "game/ads/my_ad_inter.h"
#include "tests/game/menus_test_support.h"

namespace {

using engine::AdFormat;
using game::MyAdBanner2;
using game::MyAdInter;
using menus_test::MenuWorld;
using platform::SimulatedAdState;

TEST(AdPlacements, TheHomeSceneBringsOneBannerAndOneInterstitialForTheWholeRun) {
  MenuWorld t;
  t.startHome();
  EXPECT_TRUE(t.network.initialized());
  // Loading takes simulated time, so the banner is given a second before its state is checked.
  t.seconds(1.0);
  const int banner = t.lastAd(AdFormat::Banner);
  ASSERT_NE(banner, 0);
  EXPECT_EQ(t.adState(banner), SimulatedAdState::Loaded) << "on screen at the bottom";
  MyAdBanner2* firstBanner = MyAdBanner2::m_instance.get();
  MyAdInter* firstInter = MyAdInter::m_instance.get();
  ASSERT_NE(firstInter, nullptr);
  EXPECT_EQ(firstInter->inter_adUnitId, "interstitial-unit.example.invalid");
  // The placement object exists from the start, but it holds no advertisement until
  // requestInterstitial is called.
  EXPECT_EQ(firstInter->interstitial, nullptr);

  // Leaving the home scene and loading it twice more brings new copies of both placements each
  // time. The frames after each load give the surplus copies time to disappear before the count
  // below.
  for (const char* scene : {"InfoScene", "HomeScene", "HomeScene"}) {
    t.world.loadScene(scene);
    t.frames(2);
  }
  std::vector<MyAdBanner2*> banners;
  std::vector<MyAdInter*> inters;
  t.world.findComponents(banners);
  t.world.findComponents(inters);
  EXPECT_EQ(banners.size(), 1u);
  EXPECT_EQ(inters.size(), 1u);
  // It must be the first instance that survives, not merely some instance, because that one holds
  // the banner already on screen.
  EXPECT_EQ(MyAdBanner2::m_instance.get(), firstBanner);
  EXPECT_EQ(MyAdInter::m_instance.get(), firstInter);
  int bannerAds = 0;
  for (const auto& ad : t.network.advertisements()) {
    bannerAds += ad.format == AdFormat::Banner ? 1 : 0;
  }
  EXPECT_EQ(bannerAds, 1) << "a reloaded home scene does not create a second banner";
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(AdPlacements, AnInterstitialShowsOnlyOnceItHasLoadedAndOnlyOnce) {
  struct Case {
    const char* name;
    bool request;
    double waitSeconds;
    bool shown;
  };
  // The simulated network needs between 0.5 and 1.1 seconds to load, so the two requested cases
  // fall on either side of that moment.
  const Case cases[] = {
      {"never requested", false, 2.0, false},
      {"still loading", true, 0.5, false},
      {"loaded", true, 1.1, true},
  };
  for (const Case& c : cases) {
    MenuWorld t;
    t.startHome();
    MyAdInter* inter = MyAdInter::m_instance.get();
    ASSERT_NE(inter, nullptr);
    if (c.request) {
      inter->requestInterstitial();
    }
    t.seconds(c.waitSeconds);
    // Called in every case, even when nothing was requested; it must then simply show nothing.
    inter->showInterstitial();
    EXPECT_EQ(t.network.showingId() != 0, c.shown) << c.name;
    if (c.shown) {
      EXPECT_TRUE(t.network.closeShown());
      t.frames(1);
      // An advertisement is used up by being shown, so a second call without a new request has
      // nothing to show.
      inter->showInterstitial();
      EXPECT_EQ(t.network.showingId(), 0) << "not requested again after being shown";
    }
  }
}

TEST(AdPlacements, EachRequestReplacesTheInterstitial) {
  MenuWorld t;
  t.startHome();
  MyAdInter* inter = MyAdInter::m_instance.get();
  inter->requestInterstitial();
  const int first = t.lastAd(AdFormat::Interstitial);
  inter->requestInterstitial();
  const int second = t.lastAd(AdFormat::Interstitial);
  EXPECT_GT(second, first);
  // The placement's own field was the only thing holding the first advertisement, so replacing it
  // closes that one.
  EXPECT_EQ(t.adState(first), SimulatedAdState::Closed) << "the first one has no holder left";
}

TEST(AdPlacements, WithoutAnSdkOrAnAdUnitNothingIsRequested) {
  for (bool withSdk : {false, true}) {
    MenuWorld t;
    if (withSdk) {
      t.files.add("Settings/GameSettings.json", R"({"interstitialAdUnitId": ""})");
    } else {
      // Taking the network away, like adding the settings in the other case, has to come before
      // startHome, since the placements of the home scene look for both when they start.
      t.world.setAds(nullptr);
    }
    t.startHome();
    MyAdInter* inter = MyAdInter::m_instance.get();
    ASSERT_NE(inter, nullptr);
    inter->requestInterstitial();
    inter->showInterstitial();
    t.seconds(2.0);
    EXPECT_EQ(inter->interstitial, nullptr);
    // The network's own list is checked as well as the field, so a request that was made and then
    // dropped would still be noticed.
    EXPECT_TRUE(t.network.advertisements().empty()) << "no banner and no interstitial";
  }
}

}  // namespace
