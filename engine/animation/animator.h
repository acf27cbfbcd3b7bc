#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_driver.h"
#include "engine/animation/animator_controller.h"
#include "engine/component_registry.h"

namespace engine {

/// A state machine over clips (registered as "Animator"); its states, default state and
/// transitions come from a controller resource.
///
/// Scene field: "controller", the controller's resource path ("Anim/Fade/FadeView"), loaded
/// when the animator wakes. Each animation pass, while enabled on an active object with a
/// controller: with no current state the default state is entered; then the first transition
/// (in file order) from the current state or from any state whose trigger is set is taken, and
/// its trigger is consumed; then the current state's clip advances by the frame's delta. When a
/// once clip ends, its state's "next" state, if any, is entered. Entering a state applies its
/// clip's first frame at once.
///
/// Triggers stay set until a transition consumes them or `resetTrigger` clears them, so a
/// trigger set in a state without a matching transition fires the transition once the
/// animator reaches a state that has one. Changing or clearing the controller clears them.
class Animator : public AnimationDriver {
 public:
  static void describeFields(FieldBinder<Animator>& fields);

  /// Uses the controller at resource path `path` from now on: no state is current (the
  /// default state is entered at the next animation pass) and every trigger is cleared.
  /// Returns false when it is missing or bad (reported once); the animator then has none.
  bool setController(std::string_view path);
  /// Drops the controller: nothing advances or changes until one is set again; every trigger
  /// is cleared and no state is current.
  void clearController();
  bool hasController() const { return controller_ != nullptr; }
  /// The resource path of the controller, "" when there is none.
  const std::string& controllerPath() const { return controllerPath_; }

  /// Sets trigger `name` (set once, however often it is set before it is consumed).
  void setTrigger(std::string_view name);
  /// Clears trigger `name` if it is set.
  void resetTrigger(std::string_view name);
  /// Whether trigger `name` is set and not yet consumed.
  bool isTriggerSet(std::string_view name) const;

  /// Enters state `name` of the controller now. False, with a diagnostic naming the object and
  /// the state, when there is no controller or no such state; nothing changes then.
  bool play(std::string_view name);
  /// The current state's name, "" when there is none.
  std::string_view currentStateName() const;
  /// Whether the current state's clip is playing (a once clip until its end).
  bool isPlaying() const { return clipPlaying(); }

 protected:
  /// Loads the controller named by the scene and reports the events of its clips that cannot
  /// be called on this object.
  void awake() override;
  void advance(double delta) override;

 private:
  /// Makes state `index` current; `cause` goes to the record. False when a handler woken by
  /// its first frame interrupted this animator.
  bool enter(int index, std::string_view cause);
  bool loadController(std::string_view path);

  std::string controllerPath_;
  std::shared_ptr<const AnimatorController> controller_;
  int current_ = -1;
  std::vector<std::string> triggers_;
};

}  // namespace engine
