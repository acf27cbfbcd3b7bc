#pragma once

namespace app {

/// Watches the game status frame by frame for a game that hangs: status 1 ("an event runs")
/// while nothing runs that could ever end it. Pure logic over what each frame shows.
class StatusWatch {
 public:
  /// `limitSeconds`: how long, in game time, the status may stay so before it counts as stuck.
  explicit StatusWatch(double limitSeconds) : limit_(limitSeconds) {}

  /// One frame at game time `seconds`: whether the status is 1, and whether anything runs
  /// (a waiting routine, an animation, an overlay waiting for the player, an advertisement).
  void observe(double seconds, bool statusOne, bool somethingRuns) {
    if (!statusOne || somethingRuns) {
      since_ = -1.0;
      return;
    }
    if (since_ < 0.0) {
      since_ = seconds;
    }
    stuck_ = stuck_ || seconds - since_ >= limit_ - 1e-9;
  }

  /// Whether the status has stayed 1 with nothing running for the limit at some point.
  bool stuck() const { return stuck_; }

 private:
  double limit_;
  double since_ = -1.0;
  bool stuck_ = false;
};

}  // namespace app
