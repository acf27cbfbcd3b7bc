/*
 * Claims the shared instance in awake, where the SDK is started and the ad unit id read, then
 * creates and loads the banner in start, which relies on that id.
 */
#include "game/ads/my_ad_banner2.h"

#include "engine/ads/ad_sdk.h"
#include "engine/world.h"
#include "game/core/game_settings.h"

namespace game {

engine::Ref<MyAdBanner2> MyAdBanner2::m_instance;

void MyAdBanner2::awake() {
  engine::World& world = this->world();
  // A duplicate leaves before its id is set, so ShowBanner on it would request nothing.
  if (MyAdBanner2* live = m_instance.get(); live != nullptr && !live->isDestroyed()) {
    world.destroy(gameObject());
    return;
  }
  if (engine::AdSdk* sdk = world.ads()) {
    // The game does not wait for the SDK to be ready.
    sdk->initialize([] {});
  }
  m_instance = engine::Ref<MyAdBanner2>(this);
  world.markSurviveSceneLoads(gameObject());
  banner_adUnitId_ = GameSettings::load(world).bannerAdUnitId;
}

void MyAdBanner2::start() {
  ShowBanner();
}

void MyAdBanner2::ShowBanner() {
  engine::AdSdk* sdk = world().ads();
  if (sdk == nullptr || banner_adUnitId_.empty()) {
    return;
  }
  sdk->createBanner(banner_adUnitId_)->load();
}

}  // namespace game
