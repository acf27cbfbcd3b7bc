/*
 * Maps state names to clip paths and plays one state at a time through the driver base. `play`
 * finds the state, gets its clip from the animation system and hands it to `startClip`; the
 * system's pass then calls `advance`. Waking joins that pass, checks the events of all states and
 * may start the default one.
 */
#include "engine/animation/animation_player.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/world.h"

namespace engine {

bool FieldConverter<AnimationState>::read(const nlohmann::json& value, const ObjectIds&,
                                          AnimationState& out, std::string& error) {
  // Exactly these two keys: an extra key is refused like a missing or empty one.
  bool shaped = value.is_object() && value.size() == 2 && value.contains("name") &&
                value["name"].is_string() && !value["name"].get<std::string>().empty() &&
                value.contains("clip") && value["clip"].is_string() &&
                !value["clip"].get<std::string>().empty();
  if (!shaped) {
    error = "expected a state {\"name\": \"<state>\", \"clip\": \"<clip path>\"}";
    return false;
  }
  out.name = value["name"].get<std::string>();
  out.clip = value["clip"].get<std::string>();
  return true;
}

void AnimationPlayer::describeFields(FieldBinder<AnimationPlayer>& fields) {
  fields.field("states", &AnimationPlayer::states_)
      .field("playAutomatically", &AnimationPlayer::playAutomatically_)
      .field("defaultState", &AnimationPlayer::defaultState_);
}

bool AnimationPlayer::play(std::string_view name) {
  const AnimationState* state = nullptr;
  for (const AnimationState& s : states_) {
    if (s.name == name) {
      state = &s;
      break;
    }
  }
  // Both failures return before `current_` or the running clip is touched.
  if (state == nullptr) {
    world().diagnostics().report("object \"" + objectPath() + "\", Animation",
                                 "no state \"" + std::string(name) + "\"; nothing was played");
    return false;
  }
  std::shared_ptr<const Clip> clip = animationSystem().clip(state->clip);
  if (!clip) {
    return false;
  }
  // Set before `startClip`, whose first pose can wake components that ask for the current state.
  current_ = state->name;
  animationSystem().recordStart("Animation", objectPath(), current_, "play");
  startClip(std::move(clip));
  return true;
}

void AnimationPlayer::stop() {
  stopClip();
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
  // `current_` outlives the clip, so the name alone proves nothing.
  return clipPlaying() && current_ == name;
}

void AnimationPlayer::addState(std::string name, std::string clip) {
  auto found = std::find_if(states_.begin(), states_.end(),
                            [&name](const AnimationState& s) { return s.name == name; });
  // Only the path changes; a clip already playing from this state plays on until the next `play`.
  if (found != states_.end()) {
    found->clip = std::move(clip);
  } else {
    states_.push_back(AnimationState{std::move(name), std::move(clip)});
    found = states_.end() - 1;
  }
  // Before waking there is nothing to check, as `awake` goes through all states itself.
  if (woken_) {
    if (auto loaded = animationSystem().clip(found->clip)) {
      checkEvents(*loaded);
    }
  }
}

void AnimationPlayer::setPlayAutomatically(bool play, std::string defaultState) {
  playAutomatically_ = play;
  defaultState_ = std::move(defaultState);
}

void AnimationPlayer::awake() {
  AnimationDriver::awake();
  woken_ = true;
  for (const AnimationState& state : states_) {
    if (auto clip = animationSystem().clip(state.clip)) {
      checkEvents(*clip);
    }
  }
  // A state played before waking has filled `current_` and takes precedence over the default.
  if (playAutomatically_ && current_.empty() && !states_.empty()) {
    play(defaultState_.empty() ? states_.front().name : defaultState_);
  }
}

void AnimationPlayer::advance(double delta) {
  // Skips this frame's delta for a clip that an event handler started during the pass.
  if (startedThisPass()) {
    return;
  }
  advanceClip(delta);
}

}  // namespace engine
