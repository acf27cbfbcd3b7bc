#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

/// The banner placement: starts the advertising SDK and keeps one banner at the bottom of the
/// screen for the whole run. It lives on an object of the first home scene, which it marks to
/// survive every later scene load; a copy brought by a reloaded home scene removes its own
/// object. In a world without an SDK it does nothing.
class MyAdBanner2 : public engine::Component {
 public:
  /// The live placement; empty until the first one is created and once its world is gone.
  static engine::Ref<MyAdBanner2> m_instance;

  /// Creates a banner for the banner ad unit (standard size, bottom of the screen) and loads
  /// it with a plain request; the SDK shows it once loaded and keeps it. The view is not kept.
  void ShowBanner();

 protected:
  void awake() override;
  void start() override;

 private:
  std::string banner_adUnitId_;
};

}  // namespace game
