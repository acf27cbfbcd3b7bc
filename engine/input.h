#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/key_shortcut.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Button;
class Graphic;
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
  std::string kind;  ///< "tap", "click" or "key"
  /// The tapped object or the clicked button, names from its top object; for a key, its name
  /// ("back" or "continue").
  std::string path;
  /// A click's "Target.handler"s; a key's clicked button (its path), or none.
  std::vector<std::string> handlers;
};

/// The primary pointer. Backends queue events between frames; the first step of each frame
/// hands them out: a press over a UI raycast target goes to the UI (a button clicks when the
/// press is released over the same button), any other press is ray-cast from the main camera
/// and tapped on the nearest collider's object. Components read this frame's state.
class Input {
 public:
  Input() {
    queue_.reserve(16);
    keys_.reserve(8);
    currentKeys_.reserve(8);
  }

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

  /// Queues a key press for the next frame. The frame's input step, after the pointer events,
  /// clicks the button the key is bound to (`keyShortcutTarget`), as a tap on it would.
  void pressKey(Key key) { keys_.push_back(key); }
  /// Whether `key` was pressed during this frame and no button took it (a screen may answer
  /// it itself: the home screen asks before quitting).
  bool keyUnanswered(Key key) const { return (unanswered_ & keyBit(key)) != 0; }

  /// Whether the pointer went down during this frame.
  bool pointerDown() const { return down_; }
  /// Whether it was released during this frame.
  bool pointerUp() const { return up_; }
  /// Whether it is down now.
  bool pointerHeld() const { return held_; }
  /// Its last position.
  Vec2 pointerPosition() const { return position_; }
  /// The button the held pointer pressed, while the pointer is down and over it and the button
  /// can be clicked; null otherwise. Buttons look pressed while they are this one.
  const Button* heldButton() const;

  /// Carries out the queued events (the frame's input step).
  void process(World& world);

  /// Taps, clicks and keys since the last `takeRecords`, oldest first.
  std::vector<InputRecord> takeRecords() { return std::exchange(records_, {}); }
  /// Adds a record (the world's tap delivery and button clicks do).
  void record(InputRecord record) { records_.push_back(std::move(record)); }

 private:
  static unsigned keyBit(Key key) { return 1u << static_cast<unsigned>(key); }

  std::vector<PointerEvent> queue_;
  std::vector<PointerEvent> current_;
  std::vector<Key> keys_;
  std::vector<Key> currentKeys_;
  unsigned unanswered_ = 0;
  std::vector<InputRecord> records_;
  Ref<Button> pressedButton_;
  bool pressedOver_ = false;
  bool down_ = false;
  bool up_ = false;
  bool held_ = false;
  Vec2 position_;
};

/// How much darker a held button's own graphic is drawn (its colour's red, green and blue are
/// multiplied by it; alpha stays).
inline constexpr float kPressedShade = 0.72f;

/// The colour `graphic` is drawn in now: its tint, darkened by `kPressedShade` while it is the
/// graphic of the button the pointer holds (`Input::heldButton`). Only the look changes.
Color pressedLook(const Graphic& graphic, const Input& input);

}  // namespace engine
