/*
 * Loads and caches clips and controllers for one world, advances its animation drivers and records
 * what started or was triggered. A lookup tries the world's own map, then the shared parsed
 * content if there is any, then the resource text. Drivers join and leave by plain pointer, even
 * while a pass runs; `advancing_` and `holes_` keep the list's indexes steady until the pass ends.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animation_driver.h"
#include "engine/world.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  // Room up front, not a limit: the list grows past 256.
  drivers_.reserve(256);
}

std::shared_ptr<const Clip> AnimationSystem::clip(std::string_view path) {
  // The entry found may be null. That is a remembered failure, returned without loading or
  // reporting again.
  if (auto found = clips_.find(path); found != clips_.end()) {
    return found->second;
  }
  ContentCache* shared = world_.parsedContent();
  if (shared != nullptr) {
    if (auto found = shared->clips.find(path); found != shared->clips.end()) {
      clips_.emplace(std::string(path), found->second);
      return found->second;
    }
  }
  // Names the file in diagnostics only; the resource lookup takes the path without the extension.
  std::string file = std::string(path) + ".json";
  std::shared_ptr<const Clip> loaded;
  if (auto text = world_.resources().loadText(path)) {
    auto clip = std::make_shared<Clip>();
    if (auto error = parseClip(file, *text, *clip)) {
      world_.diagnostics().report(error->describe(), "the clip is not played");
    } else {
      loaded = std::move(clip);
    }
  } else {
    world_.diagnostics().report(file, "clip \"" + std::string(path) + "\" not found");
  }
  clips_.emplace(std::string(path), loaded);
  // Failures stay out of the shared content, so another world tries the load itself and reports it
  // in its own diagnostics.
  if (shared != nullptr && loaded != nullptr) {
    shared->clips.emplace(std::string(path), loaded);
  }
  return loaded;
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(std::string_view path) {
  if (auto found = controllers_.find(path); found != controllers_.end()) {
    return found->second;
  }
  ContentCache* shared = world_.parsedContent();
  if (shared != nullptr) {
    if (auto found = shared->controllers.find(path); found != shared->controllers.end()) {
      controllers_.emplace(std::string(path), found->second);
      return found->second;
    }
  }
  std::string file = std::string(path) + ".json";
  std::shared_ptr<const AnimatorController> loaded;
  // Shared only when every clip it plays loaded too: a world given it reports nothing.
  bool whole = true;
  if (auto text = world_.resources().loadText(path)) {
    auto controller = std::make_shared<AnimatorController>();
    if (auto error = parseController(file, *text, *controller)) {
      world_.diagnostics().report(error->describe(), "the controller is not used");
    } else {
      // Clips are filled in while the controller can still be changed; afterwards it is handed out
      // as const. A state whose clip failed keeps a null clip, and this world still uses the
      // controller.
      for (ControllerState& state : controller->states) {
        if (!state.clipPath.empty()) {
          state.clip = clip(state.clipPath);
          whole = whole && state.clip != nullptr;
        }
      }
      loaded = std::move(controller);
    }
  } else {
    world_.diagnostics().report(file, "controller \"" + std::string(path) + "\" not found");
  }
  controllers_.emplace(std::string(path), loaded);
  if (shared != nullptr && loaded != nullptr && whole) {
    shared->controllers.emplace(std::string(path), loaded);
  }
  return loaded;
}

void AnimationSystem::advance(double deltaSeconds) {
  // Raised before any driver runs, so a clip started by a handler is marked with this pass and
  // waits for the next.
  ++pass_;
  advancing_ = true;
  // Indexes and a fixed count: handlers may wake new drivers (they wait for the next frame)
  // and a scene loaded at once may destroy drivers (their slots turn null).
  const size_t count = drivers_.size();
  for (size_t i = 0; i < count; ++i) {
    AnimationDriver* driver = drivers_[i];
    // Asked at each driver's turn, so one that a handler disabled earlier in this pass is skipped.
    if (driver != nullptr && driver->isActiveAndEnabled()) {
      driver->advance(deltaSeconds);
    }
  }
  advancing_ = false;
  // Slots are closed up only now that no index is in use.
  if (holes_) {
    std::erase(drivers_, nullptr);
    holes_ = false;
  }
}

void AnimationSystem::add(AnimationDriver& driver) {
  // A second entry would advance the driver twice per frame.
  if (std::find(drivers_.begin(), drivers_.end(), &driver) == drivers_.end()) {
    drivers_.push_back(&driver);
  }
}

void AnimationSystem::remove(AnimationDriver& driver) {
  auto found = std::find(drivers_.begin(), drivers_.end(), &driver);
  if (found == drivers_.end()) {
    return;
  }
  // Erasing during the pass would shift later drivers. With A, B, C and D, if B leaves during its
  // own turn, C would slide into B's slot and miss the frame; a null in that slot keeps C in
  // place.
  if (advancing_) {
    *found = nullptr;
    holes_ = true;
  } else {
    drivers_.erase(found);
  }
}

void AnimationSystem::recordStart(std::string_view component, std::string objectPath,
                                  std::string_view state, std::string_view cause) {
  // When the list is full the oldest entries stay and new ones are only counted. Triggers have
  // their own list but share the counter: three starts and one trigger too many give 4.
  if (started_.size() >= kMaxRecorded) {
    ++omitted_;
    return;
  }
  started_.push_back(Started{std::move(objectPath), std::string(component), std::string(state),
                             std::string(cause)});
}

void AnimationSystem::recordTrigger(std::string objectPath, std::string_view trigger) {
  if (triggers_.size() >= kMaxRecorded) {
    ++omitted_;
    return;
  }
  triggers_.push_back(Trigger{std::move(objectPath), std::string(trigger)});
}

nlohmann::json AnimationSystem::takeRecord() {
  nlohmann::json started = nlohmann::json::array();
  for (const Started& s : started_) {
    started.push_back(
        {{"object", s.object}, {"component", s.component}, {"state", s.state}, {"cause", s.cause}});
  }
  nlohmann::json triggers = nlohmann::json::array();
  for (const Trigger& t : triggers_) {
    triggers.push_back({{"object", t.object}, {"trigger", t.trigger}});
  }
  // Each inner pair begins with a string, so the JSON library builds an object here and not an
  // array.
  nlohmann::json record = {{"started", std::move(started)}, {"triggers", std::move(triggers)}};
  if (omitted_ > 0) {
    record["omitted"] = omitted_;
  }
  // Comes after the copy, so each entry appears in one record only.
  clearRecord();
  return record;
}

void AnimationSystem::clearRecord() {
  started_.clear();
  triggers_.clear();
  // Reset with the lists, or the next record would count the same losses again.
  omitted_ = 0;
}

}  // namespace engine
