#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"

namespace engine {

class AnimationDriver;
class World;

/// The animation state of one world: the clips and controllers loaded so far (each file is
/// read once), the players and animators that take part in the animation pass (frame step 4),
/// and the record of started states and set triggers that the headless snapshot shows.
/// The world owns it; it does not own the drivers.
class AnimationSystem {
 public:
  /// At most this many started states and triggers are kept between two snapshots; later ones
  /// are only counted, so a run without snapshots does not grow without end.
  static constexpr size_t kMaxRecorded = 512;

  explicit AnimationSystem(World& world);
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// The clip at resource path `path` ("Anim/Drawer/Act1" is `Anim/Drawer/Act1.json`), loaded
  /// on first use. Null when the file is missing or bad; that is reported once, on first use.
  std::shared_ptr<const Clip> clip(std::string_view path);
  /// The controller at resource path `path` with its states' clips, loaded on first use. Null
  /// when the file is missing or bad (reported once).
  std::shared_ptr<const AnimatorController> controller(std::string_view path);

  /// Advances every registered driver that is enabled on an active object by `deltaSeconds`,
  /// in the order they woke. Drivers that wake during the pass wait for the next frame.
  void advance(double deltaSeconds);

  /// Whether the animation pass is running now, and its number (from 1; 0 before the first).
  bool advancing() const { return advancing_; }
  std::uint64_t pass() const { return pass_; }

  /// Joins and leaves the animation pass (drivers call these when they wake and die).
  void add(AnimationDriver& driver);
  void remove(AnimationDriver& driver);

  /// Notes that `component` ("Animation" or "Animator") on the object at `objectPath` started
  /// state `state`; `cause` is "play", "default", "trigger" or "next".
  void recordStart(std::string_view component, std::string objectPath, std::string_view state,
                   std::string_view cause);
  /// Notes that trigger `trigger` was set on the animator of the object at `objectPath`.
  void recordTrigger(std::string objectPath, std::string_view trigger);

  /// {"started": [{"object", "component", "state", "cause"}...], "triggers": [{"object",
  /// "trigger"}...]} since the last call, oldest first, plus "omitted": the number left out
  /// beyond `kMaxRecorded` when there were any. Clears the record.
  nlohmann::json takeRecord();
  /// Forgets what was recorded so far, as `takeRecord` does, without describing it.
  void clearRecord();

 private:
  struct Started {
    std::string object;
    std::string component;
    std::string state;
    std::string cause;
  };
  struct Trigger {
    std::string object;
    std::string trigger;
  };

  World& world_;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::vector<AnimationDriver*> drivers_;
  bool advancing_ = false;
  bool holes_ = false;
  std::uint64_t pass_ = 0;
  std::vector<Started> started_;
  std::vector<Trigger> triggers_;
  size_t omitted_ = 0;
};

}  // namespace engine
