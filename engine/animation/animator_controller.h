#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"

namespace engine {

/// A state of a controller: a clip that plays while the state is current.
struct ControllerState {
  std::string name;
  /// The clip's resource path ("Anim/Fade/Out1"); empty for a state that holds still.
  std::string clipPath;
  /// Null for a state that holds still or whose clip is missing or bad.
  std::shared_ptr<const Clip> clip;
  /// The state that follows when a once clip of this state has played to its end; -1 for none.
  int next = -1;
};

/// Leads from state `from` (-1: from any state) to state `to` when `trigger` is set.
struct ControllerTransition {
  int from = -1;
  std::string trigger;
  int to = 0;
};

/// A state machine for `Animator`: states with clips, a default state and transitions fired by
/// triggers. Loaded from JSON (see docs/architecture.md, "Animation"); shared through the
/// world's cache.
struct AnimatorController {
  /// The file it came from ("Anim/Fade/FadeView.json").
  std::string file;
  std::vector<ControllerState> states;
  int defaultState = 0;
  /// In file order; the first one that matches is taken.
  std::vector<ControllerTransition> transitions;

  /// The index of the state called `name`, or -1.
  int find(std::string_view name) const;
};

/// Reads the controller `text`, the contents of `file`, into `out` without its clips (the
/// caller loads `clipPath` of each state). Returns none on success.
std::optional<AnimationLoadError> parseController(std::string_view file, std::string_view text,
                                                  AnimatorController& out);

}  // namespace engine
