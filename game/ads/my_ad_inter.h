#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

/// The interstitial placement: the home screen requests a full-screen advertisement when a
/// game is started or continued and shows it when the player comes back home. It lives on an
/// object of the first home scene, marked to survive every later scene load; a copy brought by
/// a reloaded home scene removes its own object. In a world without an SDK, or with an empty
/// ad unit id, it requests nothing and shows nothing.
class MyAdInter : public engine::Component {
 public:
  /// The live placement; empty until the first one is created and once its world is gone.
  static engine::Ref<MyAdInter> m_instance;

  /// The interstitial ad unit id, read from the settings when the placement is created.
  std::string inter_adUnitId;
  /// The last interstitial requested (shared with the SDK); null until the first request.
  std::shared_ptr<engine::Advertisement> interstitial;

  /// Creates a new interstitial for `inter_adUnitId`, replacing the previous one, and loads it
  /// with a plain request. No events are subscribed.
  void requestInterstitial();
  /// Shows the interstitial if one was requested and has finished loading; otherwise nothing.
  void showInterstitial();

  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
};

}  // namespace game
