/*
 * Runs a state machine whose current state is an index into a shared controller, and plays that
 * state's clip through the base driver. `play`, triggers, the default state and a clip's end all
 * change state through `enter`, which records the start and then starts the clip. `current_` has
 * meaning only together with `controller_`, so replacing or dropping the controller also sets it
 * to -1.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/world.h"

namespace engine {

void Animator::describeFields(FieldBinder<Animator>& fields) {
  fields.field("controller", &Animator::controllerPath_);
}

bool Animator::loadController(std::string_view path) {
  // `path` may view `controllerPath_` itself, whose buffer the assignment frees.
  std::string owned(path);
  controllerPath_ = owned;
  controller_ = animationSystem().controller(owned);
  if (!controller_) {
    controllerPath_.clear();
    return false;
  }
  for (const ControllerState& state : controller_->states) {
    if (state.clip) {
      checkEvents(*state.clip);
    }
  }
  return true;
}

bool Animator::setController(std::string_view path) {
  stopClip();
  // An index into the old controller may not exist in the new one, so it is dropped before the
  // load and stays -1 if the load fails.
  current_ = -1;
  triggers_.clear();
  return loadController(path);
}

void Animator::clearController() {
  stopClip();
  controller_.reset();
  controllerPath_.clear();
  current_ = -1;
  triggers_.clear();
}

void Animator::setTrigger(std::string_view name) {
  animationSystem().recordTrigger(objectPath(), name);
  if (!isTriggerSet(name)) {
    triggers_.emplace_back(name);
  }
}

void Animator::resetTrigger(std::string_view name) {
  std::erase(triggers_, name);
}

bool Animator::isTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::play(std::string_view name) {
  int index = controller_ ? controller_->find(name) : -1;
  if (index < 0) {
    world().diagnostics().report(
        "object \"" + objectPath() + "\", Animator",
        (controller_ ? "no state \"" + std::string(name) + "\" in " + controller_->file
                     : "no controller to play \"" + std::string(name) + "\" from") +
            "; nothing was played");
    return false;
  }
  enter(index, "play");
  return true;
}

std::string_view Animator::currentStateName() const {
  if (!controller_ || current_ < 0) {
    return {};
  }
  return controller_->states[current_].name;
}

bool Animator::enter(int index, std::string_view cause) {
  // Starting the clip can run handlers that destroy this animator or start another state. `self`
  // is tested first, so no member is read after destruction; a `generation_` other than the one
  // expected here means something else intervened.
  const Ref<Component> self(this);
  current_ = index;
  const ControllerState& state = controller_->states[index];
  animationSystem().recordStart("Animator", objectPath(), state.name, cause);
  std::uint64_t generation = generation_ + 1;
  // A state without a clip (or whose clip did not load) holds the object still.
  startClip(state.clip);
  return self && !isDestroyed() && generation_ == generation;
}

void Animator::awake() {
  AnimationDriver::awake();
  if (!controller_ && !controllerPath_.empty()) {
    loadController(controllerPath_);
  }
}

void Animator::advance(double delta) {
  if (!controller_ || startedThisPass()) {
    return;
  }
  // Hold the controller: a handler may change or clear it while this runs.
  const std::shared_ptr<const AnimatorController> controller = controller_;
  if (current_ < 0 && !enter(controller->defaultState, "default")) {
    return;
  }
  // At most one transition is taken per pass. A trigger set before the first pass enters the
  // default state and leaves it again in the same call, if a transition matches.
  for (const ControllerTransition& transition : controller->transitions) {
    if ((transition.from < 0 || transition.from == current_) && isTriggerSet(transition.trigger)) {
      // Consumed before entering, so a handler that sets the same trigger during `enter` leaves it
      // set for a later pass.
      resetTrigger(transition.trigger);
      if (!enter(transition.to, "trigger")) {
        return;
      }
      break;
    }
  }
  // The state entered at the start of this advance plays this frame's delta.
  advanceThisPass();
  Outcome outcome = advanceClip(delta);
  if (outcome == Outcome::Ended) {
    int next = controller->states[current_].next;
    if (next >= 0) {
      // The new state gets no delta here; it shows its first frame until the next pass.
      enter(next, "next");
    }
  }
}

}  // namespace engine
