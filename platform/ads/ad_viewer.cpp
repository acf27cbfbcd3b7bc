/*
 * Turns pointer events and frame time into the calls that end a shown advertisement,
 * `watchToReward` and `closeShown`. What is on screen is asked of the network each time; only the
 * watched time and the id it belongs to are kept here.
 */
#include "platform/ads/ad_viewer.h"

#include <algorithm>

#include "engine/input.h"
#include "platform/ads/simulated_ad_network.h"

namespace platform {

AdViewer::Layout AdViewer::layout(engine::Vec2 screen) {
  // On a 1000 x 2000 screen the banner is 120 high, the close button 120 wide with a margin of 36,
  // its lower-left corner at (844, 1844).
  const float bannerHeight = std::max(40.0f, screen.y * 0.06f);
  const float closeSize = std::max(48.0f, screen.x * 0.12f);
  const float margin = closeSize * 0.3f;
  return {{{0.0f, 0.0f}, {screen.x, bannerHeight}},
          {{screen.x - margin - closeSize, screen.y - margin - closeSize}, {closeSize, closeSize}}};
}

bool AdViewer::fullScreen() const {
  return network_.showingId() != 0;
}

bool AdViewer::rewarded() const {
  return fullScreen() && network_.showingFormat() == engine::AdFormat::Rewarded;
}

bool AdViewer::banner() const {
  return network_.bannerOnScreen();
}

double AdViewer::secondsLeft() const {
  return rewarded() ? std::max(0.0, kRewardSeconds - watched_) : 0.0;
}

void AdViewer::update(engine::Input& input, engine::Vec2 screen, double seconds) {
  const Layout places = layout(screen);
  const int showing = network_.showingId();
  // A changed id, including 0 for none, restarts the countdown.
  if (showing != watching_) {
    watching_ = showing;
    watched_ = 0.0;
  }
  bool closePressed = false;
  const bool full = showing != 0;
  const bool strip = banner();
  input.keepQueued([&](const engine::PointerEvent& event) {
    if (full) {
      closePressed = closePressed || (event.kind == engine::PointerEvent::Kind::Release &&
                                      places.close.contains(event.position));
      return false;
    }
    // Only presses on the strip are dropped; releases there still reach the game.
    return !(strip && places.banner.contains(event.position) &&
             event.kind == engine::PointerEvent::Kind::Press);
  });
  if (!full) {
    return;
  }
  if (rewarded()) {
    watched_ += seconds;
    if (watched_ + 1e-9 >= kRewardSeconds) {  // a sum of frames may fall short by a rounding
      network_.watchToReward();
      // The reward wins over a close press in the same frame.
      return;
    }
  }
  if (closePressed) {
    network_.closeShown();
  }
}

}  // namespace platform
