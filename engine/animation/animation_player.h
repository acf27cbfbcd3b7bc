#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_driver.h"
#include "engine/component_registry.h"

namespace engine {

/// A named state of an animation player: the clip it plays.
struct AnimationState {
  std::string name;
  /// Resource path of the clip, "Anim/Drawer/Act1".
  std::string clip;
};

/// A scene file writes a state as {"name": "Act1", "clip": "Anim/Drawer/Act1"}.
template <>
struct FieldConverter<AnimationState> {
  static bool read(const nlohmann::json& value, const ObjectIds& ids, AnimationState& out,
                   std::string& error);
};

/// Plays one of its named states at a time on its object (registered as "Animation").
///
/// Scene fields: "states" (a list of {"name", "clip"}), "playAutomatically" (boolean, default
/// false) and "defaultState" (a state name; empty for the first state). A state's clip is
/// loaded when the state is first played or when the player wakes, whichever comes first.
/// Playing a state replaces the one that played before and applies its first frame at once;
/// from the next animation pass it advances with the frame while the player is enabled on an
/// active object. A disabled player holds its pose and fires no events; enabling it again
/// goes on from where it stood.
class AnimationPlayer : public AnimationDriver {
 public:
  static void describeFields(FieldBinder<AnimationPlayer>& fields);

  /// Plays state `name` from its start. False, with a diagnostic naming the object and the
  /// state, when there is no such state; false when its clip is missing or bad (reported once,
  /// when it was loaded). Nothing changes then.
  bool play(std::string_view name);
  /// Stops the playing state; the object keeps its pose.
  void stop();
  /// Whether a state is playing (a once clip until its end; a loop or clamp clip until
  /// stopped or replaced).
  bool isPlaying() const { return clipPlaying(); }
  /// Whether state `name` is the one playing.
  bool isPlaying(std::string_view name) const;
  /// The state played last (playing or not), or "" before any.
  const std::string& currentStateName() const { return current_; }

  /// Adds a state, or points an existing state at another clip.
  void addState(std::string name, std::string clip);
  const std::vector<AnimationState>& states() const { return states_; }
  void setPlayAutomatically(bool play, std::string defaultState = {});

 protected:
  /// Loads the states' clips, reports events that cannot be called on this object, and plays
  /// the default state when `playAutomatically` is set and nothing was played before.
  void awake() override;
  void advance(double delta) override;

 private:
  std::vector<AnimationState> states_;
  bool playAutomatically_ = false;
  std::string defaultState_;
  std::string current_;
  bool woken_ = false;
};

}  // namespace engine
