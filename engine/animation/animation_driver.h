#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/animation/clip.h"
#include "engine/component.h"

namespace engine {

class AnimationSystem;

/// The part `AnimationPlayer` and `Animator` share: one clip playing on the component's
/// object, its playhead, its pose and its events. The world's animation pass advances every
/// driver that is enabled on an active object by the frame's delta; drivers join that pass
/// when they wake and leave it when they are destroyed.
///
/// Advancing from t0 to t1 first applies the pose at t1, then fires, in time order, every event
/// with t0 < t <= t1 (0 <= t <= t1 in the first advance of a state). A state started during
/// the animation pass (by an event handler) first advances in the next frame. The events left
/// in a frame are dropped when a handler destroys or disables the driver or plays another
/// state on it.
class AnimationDriver : public Component {
 public:
  /// The game time a key or event may be early by and still count as reached, so that a sum of
  /// 1/60 s frames does not miss a time by a rounding error.
  static constexpr double kTimeTolerance = 1e-6;

  /// The time of the current clip in seconds (counting down while a ping-pong clip plays
  /// backwards).
  double clipTime() const { return cursor_.time; }

 protected:
  /// What became of an advance of the current clip.
  enum class Outcome {
    Running,  ///< still playing
    Ended,  ///< a once clip reached its end in this advance (its end events have fired)
    Interrupted,  ///< a handler stopped, replaced, disabled or destroyed this driver; touch
                  ///< nothing of it unless `self` still lives
  };

  /// Makes `clip` current at time 0 and applies its first frame now.
  void startClip(std::shared_ptr<const Clip> clip);
  /// Stops the current clip; the object keeps its pose.
  void stopClip();
  bool clipPlaying() const { return playing_; }
  const std::shared_ptr<const Clip>& currentClip() const { return clip_; }
  /// Whether the current clip started during this frame's animation pass and so waits for
  /// the next frame.
  bool startedThisPass() const;
  /// Clears the wait of a clip the driver itself started at the beginning of its advance.
  void advanceThisPass() { startedInPass_ = 0; }

  /// Advances the current clip by `delta` seconds: pose, then events.
  Outcome advanceClip(double delta);

  /// Reports the events of `clip` that no component of this object can take (unknown handler,
  /// wrong kind of argument, missing object).
  void checkEvents(const Clip& clip);

  AnimationSystem& animationSystem() const;
  /// "Root/Child/Object": the names from the top of this object's tree.
  std::string objectPath() const;

  void awake() override;
  void onDestroy() override;

  /// One frame of the animation pass: only while enabled on an active object.
  virtual void advance(double delta) = 0;

  /// Changes whenever a clip starts or stops, so that a handler's play is noticed.
  std::uint64_t generation_ = 0;

 private:
  friend class AnimationSystem;

  struct Cursor {
    double time = 0.0;
    int direction = 1;
    /// Events at the current time have not fired yet (the start of a state).
    bool fresh = true;
    /// A once or clamp clip is at its end.
    bool ended = false;
  };

  /// Fires the events of the window from `from` to `to`; false when a handler interrupted.
  bool fireWindow(const Clip& clip, double from, double to, bool includeFrom, bool backward,
                  const Ref<Component>& self, std::uint64_t generation);
  bool fireEvent(const ClipEvent& event, const Ref<Component>& self, std::uint64_t generation);

  std::shared_ptr<const Clip> clip_;
  Cursor cursor_;
  bool playing_ = false;
  std::uint64_t startedInPass_ = 0;
};

}  // namespace engine
