// The rewarded placement over the stand-in game screen, its hint button reached through the
// placement's hook.

#include "game/ads/my_ad_reward.h"

#include <gtest/gtest.h>

#include "tests/game/menus_test_support.h"

namespace {

using engine::AdFormat;
using game::MyAdReward;
using menus_test::MenuWorld;
using platform::SimulatedAdState;

constexpr const char* kHintBtn = "GameUI/HintBtn";

// The game screen as the home screen's fade leaves it: loaded alone, its placement started.
void openGame(MenuWorld& t) {
  t.startHome();
  // The scene change waits for the next frame, so the placement and its first request exist only
  // after the frame below.
  t.world.loadScene("GameScene");
  t.frames(1);
  // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
  ASSERT_TRUE(t.sceneLoaded("GameScene"));
  ASSERT_NE(MyAdReward::m_instance.get(), nullptr);
}

// Opens the game screen and waits until its first advertisement has loaded.
void openGameWithAnAd(MenuWorld& t) {
  openGame(t);
  // The simulated answer to a request arrives within 1.1 seconds, so this is the wait used after
  // each request.
  t.seconds(1.1);
  ASSERT_TRUE(MyAdReward::m_instance->rewardedAd->isLoaded());
}

TEST(RewardedAd, WithoutNetworkTheButtonHidesAndTheConnectionIsCheckedEvery30Seconds) {
  MenuWorld t;
  // The request goes out as the game screen starts, so the network has to be set before openGame.
  t.network.setOnline(false);
  openGame(t);
  EXPECT_EQ(MyAdReward::m_instance->reward_adUnitId, "rewarded-unit.example.invalid");
  // The id of the latest rewarded request, or 0 when there has been none. Ids grow, so a greater
  // id means a new request and an equal one means that nothing was requested.
  const int first = t.lastAd(AdFormat::Rewarded);
  ASSERT_NE(first, 0) << "requested at the start of the game screen";
  EXPECT_TRUE(t.active(kHintBtn)) << "as the scene set it, until the answer";
  t.seconds(1.1);
  EXPECT_EQ(t.adState(first), SimulatedAdState::FailedToLoad);
  EXPECT_FALSE(t.active(kHintBtn));

  // The failure came a few frames ago; the checks fall 30 and 60 seconds after it.
  t.seconds(29.5);
  // Time since the failure runs 29.5, 30.5, 50.5, 59.5 and 60.5 seconds in these steps. The check
  // at 30 finds no network, the connection returns at 50.5, and the check at 60 is the first that
  // can request.
  EXPECT_EQ(t.lastAd(AdFormat::Rewarded), first) << "no check yet";
  t.seconds(1.0);
  EXPECT_EQ(t.lastAd(AdFormat::Rewarded), first) << "the first check found no connection";
  t.seconds(20.0);
  t.network.setOnline(true);
  t.seconds(9.0);
  EXPECT_EQ(t.lastAd(AdFormat::Rewarded), first) << "online, but the next check is not due";
  EXPECT_FALSE(t.active(kHintBtn));
  t.seconds(1.0);  // the second check finds a connection and requests
  const int second = t.lastAd(AdFormat::Rewarded);
  EXPECT_GT(second, first);
  EXPECT_FALSE(t.active(kHintBtn)) << "still loading";
  t.seconds(1.1);
  EXPECT_EQ(t.adState(second), SimulatedAdState::Loaded);
  EXPECT_TRUE(t.active(kHintBtn));
}

TEST(RewardedAd, NoFillHidesTheButtonAndRetriesAtTheNextCheck) {
  MenuWorld t;
  // The network is up but has no advertisement to give. The failure comes shortly before the 1.1
  // seconds end, so the 30 seconds below reach past the first check.
  t.network.setFill(false);
  openGame(t);
  t.seconds(1.1);
  EXPECT_FALSE(t.active(kHintBtn));
  const int first = t.lastAd(AdFormat::Rewarded);
  t.network.setFill(true);
  t.seconds(30.0);
  EXPECT_GT(t.lastAd(AdFormat::Rewarded), first) << "online: the first check requests again";
  t.seconds(1.1);
  EXPECT_TRUE(t.active(kHintBtn));
}

TEST(RewardedAd, WatchingToTheRewardOpensTheHintViewAndRequestsTheNext) {
  MenuWorld t;
  openGameWithAnAd(t);
  EXPECT_TRUE(t.active(kHintBtn));
  const int shown = t.lastAd(AdFormat::Rewarded);
  MyAdReward::m_instance->showRewardedVideo();
  EXPECT_EQ(t.network.showingId(), shown);
  t.frames(3);
  EXPECT_FALSE(t.sceneLoaded("HintScene")) << "not before the reward";
  // Plays the advertisement through to its reward and closes it. The hint view is looked for one
  // frame later, since its scene load waits for that frame.
  ASSERT_TRUE(t.network.watchToReward());
  t.frames(1);
  EXPECT_TRUE(t.sceneLoaded("HintScene"));
  EXPECT_TRUE(t.sceneLoaded("GameScene")) << "added on top";
  EXPECT_GT(t.lastAd(AdFormat::Rewarded), shown) << "the next one is requested on close";
  EXPECT_TRUE(t.active(kHintBtn)) << "the button stays while the next one loads";
}

TEST(RewardedAd, ClosingEarlyGivesNoHintAndRequestsTheNext) {
  MenuWorld t;
  openGameWithAnAd(t);
  const int shown = t.lastAd(AdFormat::Rewarded);
  MyAdReward::m_instance->showRewardedVideo();
  // Closed before the reward: the next advertisement is requested all the same, but no hint scene
  // is loaded.
  ASSERT_TRUE(t.network.closeShown());
  t.frames(2);
  EXPECT_FALSE(t.sceneLoaded("HintScene"));
  EXPECT_GT(t.lastAd(AdFormat::Rewarded), shown);
  EXPECT_EQ(t.network.showingId(), 0);
}

TEST(RewardedAd, AskingToShowWhileTheNextIsLoadingDoesNothing) {
  MenuWorld t;
  openGameWithAnAd(t);
  MyAdReward::m_instance->showRewardedVideo();
  t.network.watchToReward();
  t.frames(1);
  t.world.loadScene("GameScene");  // close the hint view the simple way
  t.frames(1);
  // Taken after the reload, because the new game screen makes its own request as it starts. One
  // frame is far too short for an answer, so it is still loading.
  const int loading = t.lastAd(AdFormat::Rewarded);
  ASSERT_EQ(t.adState(loading), SimulatedAdState::Loading);
  MyAdReward::m_instance->showRewardedVideo();
  t.frames(2);
  EXPECT_EQ(t.network.showingId(), 0);
  EXPECT_FALSE(t.sceneLoaded("HintScene"));
  EXPECT_TRUE(t.active(kHintBtn)) << "no failure either";
  EXPECT_EQ(t.lastAd(AdFormat::Rewarded), loading);
}

TEST(RewardedAd, AFailedShowHidesTheButtonAndWaitsForAConnection) {
  MenuWorld t;
  openGameWithAnAd(t);
  const int first = t.lastAd(AdFormat::Rewarded);
  // The advertisement has already loaded, so going offline makes the showing fail, not the
  // request. A failed show is handled like a failed load: the button hides and the 30-second
  // checks begin.
  t.network.setOnline(false);
  MyAdReward::m_instance->showRewardedVideo();
  t.frames(1);
  EXPECT_FALSE(t.active(kHintBtn));
  t.seconds(30.0);
  EXPECT_EQ(t.lastAd(AdFormat::Rewarded), first) << "still offline";
  t.network.setOnline(true);
  t.seconds(30.0);
  EXPECT_GT(t.lastAd(AdFormat::Rewarded), first);
}

TEST(RewardedAd, AnswersAfterTheGameScreenIsGoneChangeNothing) {
  MenuWorld t;
  openGame(t);
  // Leaves one frame after the request, with its answer still to come. The placement goes with its
  // scene and clears the instance, so the late answer must reach nothing.
  t.world.loadScene("HomeScene");
  t.frames(1);
  EXPECT_EQ(MyAdReward::m_instance.get(), nullptr);
  t.seconds(2.0);  // the answer to the request comes now
  EXPECT_FALSE(t.sceneLoaded("HintScene"));
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << t.diagnosticsText();
}

TEST(RewardedAd, WithoutAGameScreenHookNoButtonIsTouched) {
  MenuWorld t;
  // The hook is static, so it can be cleared before any placement exists. The failed load then has
  // no button to hide, and the button stays as the scene set it.
  MyAdReward::hintButtonVisible = nullptr;
  t.network.setOnline(false);
  openGame(t);
  t.seconds(1.1);
  EXPECT_TRUE(t.active(kHintBtn));
}

TEST(RewardedAd, EachNewPlacementBecomesTheInstance) {
  MenuWorld t;
  openGame(t);
  MyAdReward* first = MyAdReward::m_instance.get();
  // Additive keeps the first placement alive, so its address cannot be reused and the comparison
  // is sound. The newcomer takes over the instance, and it belongs to its scene: it does not
  // survive a scene change.
  t.world.loadScene("GameScene", engine::LoadMode::Additive);
  t.frames(1);
  EXPECT_NE(MyAdReward::m_instance.get(), first);
  EXPECT_FALSE(t.world.survivesSceneLoads(MyAdReward::m_instance->gameObject()));
}

}  // namespace
