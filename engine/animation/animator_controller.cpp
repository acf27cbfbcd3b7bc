/*
 * Turns the JSON text of a controller into states and transitions that refer to each other by
 * index instead of by name. Parsing goes in two rounds: all states are read first, then the names
 * in `next`, `defaultState` and the transitions are looked up with `find`. The first fault ends
 * the parse and comes back with its place in the file. Clips are not loaded here; a state only
 * gets its `clipPath`.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace engine {

namespace {

using nlohmann::json;

// A member outside these lists is an error, so a misspelt optional field such as "nxt" is reported
// instead of being silently ignored. A new field of the format must be added here as well as read
// below.
constexpr std::string_view kControllerKeys[] = {"defaultState", "states", "transitions"};
constexpr std::string_view kStateKeys[] = {"name", "clip", "next"};
constexpr std::string_view kTransitionKeys[] = {"from", "trigger", "to"};

template <size_t N>
bool onlyKnownKeys(const json& object, const std::string_view (&keys)[N], std::string& field) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys)) {
      field = key;
      return false;
    }
  }
  return true;
}

// `contains` has to come first: `operator[]` on a const json object must not be given a missing
// key. An empty text counts as no text.
bool isText(const json& object, const char* key) {
  return object.contains(key) && object[key].is_string() && !object[key].get<std::string>().empty();
}

}  // namespace

// Also used while states are still being read. Slots not yet filled have empty names, and `isText`
// keeps empty names out of the lookups, so they cannot match by accident.
int AnimatorController::find(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// Sets `error` to a fault at `where` and returns false.
bool fault(AnimationLoadError& error, std::string where, std::string message) {
  error.where = std::move(where);
  error.message = std::move(message);
  return false;
}

// State `i` of the file: its name (unique) and clip; `next` is read once every state is known.
bool readState(const json& entry, size_t i, AnimatorController& controller,
               AnimationLoadError& error) {
  std::string where = "state #" + std::to_string(i + 1);
  std::string field;
  if (!entry.is_object()) {
    return fault(error, where, "expected an object");
  }
  if (!onlyKnownKeys(entry, kStateKeys, field)) {
    return fault(error, where + ", field " + field, "unknown field of a state");
  }
  if (!isText(entry, "name")) {
    return fault(error, where + ", field name", "expected the state's name");
  }
  ControllerState& state = controller.states[i];
  state.name = entry["name"].get<std::string>();
  // The name is already stored, so `find` returns `i` unless an earlier state has it. With names
  // A, B, A the third state (i = 2) finds 0, and the fault is placed at "state #3, field name".
  if (controller.find(state.name) != static_cast<int>(i)) {
    return fault(error, where + ", field name", "another state is called \"" + state.name + "\"");
  }
  // Without this field `clipPath` stays empty and the state holds still; a clip that is present
  // but empty or not a text is a fault.
  if (entry.contains("clip")) {
    if (!isText(entry, "clip")) {
      return fault(error, where + ", field clip", "expected the path of a clip");
    }
    state.clipPath = entry["clip"].get<std::string>();
  }
  return true;
}

bool readTransition(const json& entry, size_t i, AnimatorController& controller,
                    AnimationLoadError& error) {
  std::string where = "transition #" + std::to_string(i + 1);
  std::string field;
  if (!entry.is_object()) {
    return fault(error, where, "expected an object");
  }
  if (!onlyKnownKeys(entry, kTransitionKeys, field)) {
    return fault(error, where + ", field " + field, "unknown field of a transition");
  }
  ControllerTransition& transition = controller.transitions[i];
  if (entry.contains("from")) {
    transition.from =
        isText(entry, "from") ? controller.find(entry["from"].get<std::string>()) : -1;
    // -1 means "any state" in a finished transition, so a name that was given but not found must
    // fail here, or the transition would fire from everywhere.
    if (transition.from < 0) {
      return fault(error, where + ", field from",
                   "expected the name of a state (leave it out for any state), got " +
                       jsonForMessage(entry["from"]));
    }
  }
  if (!isText(entry, "trigger")) {
    return fault(error, where + ", field trigger", "expected the name of a trigger");
  }
  transition.trigger = entry["trigger"].get<std::string>();
  transition.to = isText(entry, "to") ? controller.find(entry["to"].get<std::string>()) : -1;
  if (transition.to < 0) {
    return fault(error, where + ", field to",
                 "expected the name of a state, got " +
                     (entry.contains("to") ? jsonForMessage(entry["to"]) : std::string("nothing")));
  }
  return true;
}

}  // namespace

std::optional<AnimationLoadError> parseController(std::string_view file, std::string_view text,
                                                  AnimatorController& out) {
  AnimationLoadError error{std::string(file), {}, {}};
  auto fail = [&error](std::string where, std::string message) {
    fault(error, std::move(where), std::move(message));
    return error;
  };
  json doc;
  std::string syntax;
  if (!parseJsonText(text, doc, syntax)) {
    return fail({}, std::move(syntax));
  }
  if (!doc.is_object()) {
    return fail({}, "expected an object with states, defaultState and transitions");
  }
  std::string field;
  if (!onlyKnownKeys(doc, kControllerKeys, field)) {
    return fail("field " + field, "unknown field of a controller");
  }
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    return fail("field states", "expected a list of at least one state");
  }
  AnimatorController controller;
  controller.file = std::string(file);
  const json& states = doc["states"];
  // Sized up front because `readState` fills its slot by index.
  controller.states.resize(states.size());
  for (size_t i = 0; i < states.size(); ++i) {
    if (!readState(states[i], i, controller, error)) {
      return error;
    }
  }
  // Names that refer to states can be checked once every state is known.
  for (size_t i = 0; i < states.size(); ++i) {
    const json& entry = states[i];
    if (!entry.contains("next")) {
      continue;
    }
    std::string where =
        "state #" + std::to_string(i + 1) + " \"" + controller.states[i].name + "\", field next";
    // The lookup covers the whole list, so a state may name a later one, an earlier one or itself.
    int next = isText(entry, "next") ? controller.find(entry["next"].get<std::string>()) : -1;
    if (next < 0) {
      return fail(where, "expected the name of a state, got " + jsonForMessage(entry["next"]));
    }
    controller.states[i].next = next;
  }
  // When left out, `defaultState` keeps its initial 0, the first state in the file; the check for
  // an empty list above makes that index valid.
  if (doc.contains("defaultState")) {
    int found =
        isText(doc, "defaultState") ? controller.find(doc["defaultState"].get<std::string>()) : -1;
    if (found < 0) {
      return fail("field defaultState",
                  "expected the name of a state, got " + jsonForMessage(doc["defaultState"]));
    }
    controller.defaultState = found;
  }
  if (doc.contains("transitions")) {
    const json& transitions = doc["transitions"];
    if (!transitions.is_array()) {
      return fail("field transitions", "expected a list");
    }
    controller.transitions.resize(transitions.size());
    for (size_t i = 0; i < transitions.size(); ++i) {
      if (!readTransition(transitions[i], i, controller, error)) {
        return error;
      }
    }
  }
  // `out` is written only here, so a failed parse leaves the caller's controller as it was.
  out = std::move(controller);
  return std::nullopt;
}

}  // namespace engine
