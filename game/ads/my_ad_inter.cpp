/*
 * Loads and shows a full-screen advertisement in two separate calls, both reachable by name
 * through the handler table. The request stores the advertisement in a shared pointer, and showing
 * tests that pointer, so a show that comes too early does nothing.
 */
#include "game/ads/my_ad_inter.h"

#include "engine/handlers.h"
#include "engine/world.h"
#include "game/core/game_settings.h"

namespace game {

engine::Ref<MyAdInter> MyAdInter::m_instance;

const engine::HandlerTable* MyAdInter::handlerTable() const {
  // Static storage is needed because the caller receives a pointer to the table.
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&MyAdInter::requestInterstitial>("requestInterstitial"),
      engine::bindHandler<&MyAdInter::showInterstitial>("showInterstitial"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void MyAdInter::awake() {
  engine::World& world = this->world();
  // The first live instance wins; a later copy must not overwrite it.
  if (MyAdInter* live = m_instance.get(); live != nullptr && !live->isDestroyed()) {
    world.destroy(gameObject());
    return;
  }
  m_instance = engine::Ref<MyAdInter>(this);
  world.markSurviveSceneLoads(gameObject());
  interstitial = nullptr;
  inter_adUnitId = GameSettings::load(world).interstitialAdUnitId;
}

void MyAdInter::requestInterstitial() {
  engine::AdSdk* sdk = world().ads();
  if (sdk == nullptr || inter_adUnitId.empty()) {
    return;
  }
  interstitial = sdk->createInterstitial(inter_adUnitId);
  interstitial->load();
}

void MyAdInter::showInterstitial() {
  if (interstitial != nullptr && interstitial->isLoaded()) {
    interstitial->show();
  }
}

}  // namespace game
