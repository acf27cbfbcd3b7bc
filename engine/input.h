#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Button;
class World;

/// One change of the primary pointer, in screen pixels (origin lower-left).
struct PointerEvent {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Press;
  Vec2 position;
};

/// What the pointer did, as recorded for the headless snapshot: a tap on an object, or a
/// click of a button and the handlers it called ("Target.handler").
struct InputRecord {
  std::uint64_t frame = 0;
  std::string kind;  ///< "tap" or "click"
  std::string path;  ///< the tapped object or the clicked button, names from its top object
  std::vector<std::string> handlers;
};

/// The primary pointer. Backends queue events between frames; the first step of each frame
/// hands them out: a press over a UI raycast target goes to the UI (a button clicks when the
/// press is released over the same button), any other press is ray-cast from the main camera
/// and tapped on the nearest collider's object. Components read this frame's state.
class Input {
 public:
  Input() { queue_.reserve(16); }

  /// Queues an event for the next frame.
  void queue(PointerEvent event) { queue_.push_back(event); }
  /// Events queued for the next frame.
  std::size_t queuedCount() const { return queue_.size(); }
  std::span<const PointerEvent> queued() const { return queue_; }
  /// Keeps only the queued events for which `keep(event)` is true: a platform layer over the
  /// game (an advertisement on screen) takes the others.
  template <class Keep>
  void keepQueued(Keep keep) {
    std::erase_if(queue_, [&keep](const PointerEvent& e) { return !keep(e); });
  }
  void press(Vec2 position) { queue({PointerEvent::Kind::Press, position}); }
  void release(Vec2 position) { queue({PointerEvent::Kind::Release, position}); }

  /// Whether the pointer went down during this frame.
  bool pointerDown() const { return down_; }
  /// Whether it was released during this frame.
  bool pointerUp() const { return up_; }
  /// Whether it is down now.
  bool pointerHeld() const { return held_; }
  /// Its last position.
  Vec2 pointerPosition() const { return position_; }

  /// Carries out the queued events (the frame's input step).
  void process(World& world);

  /// Taps and clicks since the last `takeRecords`, oldest first.
  std::vector<InputRecord> takeRecords() { return std::exchange(records_, {}); }
  /// Adds a record (the world's tap delivery and button clicks do).
  void record(InputRecord record) { records_.push_back(std::move(record)); }

 private:
  std::vector<PointerEvent> queue_;
  std::vector<PointerEvent> current_;
  std::vector<InputRecord> records_;
  Ref<Button> pressedButton_;
  bool down_ = false;
  bool up_ = false;
  bool held_ = false;
  Vec2 position_;
};

}  // namespace engine
