/*
 * Runs a cycle around one rewarded advertisement: start requests it, the SDK's events switch the
 * hint button or open the hint scene, and closing it requests the next. Failures enter a timed
 * wait that leads back to the same request. The SDK's callbacks hold a checked reference to the
 * placement, while the retry is a routine of the component itself.
 */
#include "game/ads/my_ad_reward.h"

#include "game/game_ui/game_ui_common.h"

#include "engine/handlers.h"
#include "engine/world.h"
#include "game/core/defines_common.h"
#include "game/core/game_settings.h"

namespace game {

engine::Ref<MyAdReward> MyAdReward::m_instance;
MyAdReward::HintButtonHook MyAdReward::hintButtonVisible = &GameUICommon::setHintButtonVisible;

const engine::HandlerTable* MyAdReward::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&MyAdReward::RequestRewardedVideo>("RequestRewardedVideo"),
      engine::bindHandler<&MyAdReward::showRewardedVideo>("showRewardedVideo"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void MyAdReward::awake() {
  // The newest placement always takes over, unlike the banner and interstitial, which keep the
  // first.
  m_instance = engine::Ref<MyAdReward>(this);
  reward_adUnitId = GameSettings::load(world()).rewardedAdUnitId;
}

void MyAdReward::start() {
  RequestRewardedVideo();
}

void MyAdReward::RequestRewardedVideo() {
  engine::AdSdk* sdk = world().ads();
  if (sdk == nullptr || reward_adUnitId.empty()) {
    return;
  }
  rewardedAd = sdk->createRewarded(reward_adUnitId);
  // The SDK may answer after this placement is gone: each handler checks first.
  engine::Ref<MyAdReward> self(this);
  // Wraps a member function as a plain callback. It captures the reference rather than this, so a
  // late event finds either a live placement or nothing to call.
  auto bind = [self](void (MyAdReward::*handler)()) {
    return [self, handler] {
      if (MyAdReward* placement = self.get(); placement != nullptr && !placement->isDestroyed()) {
        (placement->*handler)();
      }
    };
  };
  engine::RewardedAdEvents events;
  events.onAdLoaded = bind(&MyAdReward::HandleRewardedAdLoaded);
  events.onAdFailedToLoad = bind(&MyAdReward::HandleRewardedAdFailedToLoad);
  events.onAdFailedToShow = bind(&MyAdReward::HandleRewardedAdFailedToShow);
  events.onUserEarnedReward = bind(&MyAdReward::HandleUserEarnedReward);
  events.onAdClosed = bind(&MyAdReward::HandleRewardedAdClosed);
  // Subscribed before loading, so that an answer given during load() still reaches the handlers.
  rewardedAd->subscribe(std::move(events));
  rewardedAd->load();
}

void MyAdReward::showRewardedVideo() {
  if (rewardedAd != nullptr && rewardedAd->isLoaded()) {
    rewardedAd->show();
  }
}

void MyAdReward::HandleRewardedAdLoaded() {
  setHintButton(true);
}

void MyAdReward::HandleRewardedAdFailedToLoad() {
  setHintButton(false);
  _waitConnectReward();
}

void MyAdReward::HandleRewardedAdFailedToShow() {
  setHintButton(false);
  _waitConnectReward();
}

void MyAdReward::HandleUserEarnedReward() {
  world().loadScene(scene_names::kHint, engine::LoadMode::Additive);
}

void MyAdReward::HandleRewardedAdClosed() {
  RequestRewardedVideo();
}

// Each unsuccessful check schedules a new wait when the timer fires, so the calls do not nest. If
// the connection returns 70 seconds after a failure, the checks at 30 and 60 fail and the one at
// 90 requests.
void MyAdReward::_waitConnectReward() {
  // The routine belongs to this component, so it never runs after the placement is gone.
  startRoutine(kRetrySeconds, [this] {
    engine::AdSdk* sdk = world().ads();
    if (sdk == nullptr || !sdk->internetReachable()) {
      _waitConnectReward();
      return;
    }
    RequestRewardedVideo();
  });
}

void MyAdReward::setHintButton(bool visible) {
  if (hintButtonVisible != nullptr) {
    hintButtonVisible(world(), visible);
  }
}

}  // namespace game
