#pragma once

#include "engine/math.h"
#include "engine/transform.h"

namespace engine {
class Input;
}
namespace platform {

class SimulatedAdNetwork;

/// The player's side of the simulated ad network in the window: a banner strip at the bottom
/// while a banner is loaded, and a full-screen panel with a close button while an
/// interstitial or rewarded advertisement is shown. A rewarded one counts down
/// `kRewardSeconds` to its reward (then it closes with the reward); closing it before gives
/// none. Presses on the panels never reach the game.
class AdViewer {
 public:
  /// Seconds a rewarded advertisement must be watched.
  static constexpr double kRewardSeconds = 5.0;

  /// Where the panels are, in screen pixels with the origin at the lower-left.
  struct Layout {
    engine::Rect banner;
    engine::Rect close;
  };
  static Layout layout(engine::Vec2 screen);

  explicit AdViewer(platform::SimulatedAdNetwork& network) : network_(network) {}

  /// Once a frame, before the world steps: takes the pointer events meant for the panels out
  /// of `input`, and advances the countdown by `seconds` of real time.
  void update(engine::Input& input, engine::Vec2 screen, double seconds);

  /// Whether a full-screen advertisement is on screen.
  bool fullScreen() const;
  bool rewarded() const;
  bool banner() const;
  /// Seconds left before the reward (0 once earned or for an interstitial).
  double secondsLeft() const;

 private:
  platform::SimulatedAdNetwork& network_;
  int watching_ = 0;
  double watched_ = 0.0;
};

}  // namespace platform
