/*
 * Moves one clip's playhead by a frame's delta, poses the object, then fires the clip's events by
 * calling handlers on the object's components. `advanceClip` runs `walk` twice over the same
 * stretch: once to find where the playhead ends, and again to hand each window to `fireWindow`,
 * which picks the events for `fireEvent`. A pose or a handler can restart, stop or free the
 * driver, so the advance is given up once `self` or `generation_` shows that this happened.
 */
#include "engine/animation/animation_driver.h"

#include <exception>

#include "engine/animation/animation_system.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

namespace {

// Slack for comparing times: a playhead at 0.9999995 s already counts as the end of a 1 s clip.
constexpr double kEps = AnimationDriver::kTimeTolerance;

// Walks the playhead `delta` seconds on from `cursor` through the clip's wrap mode, calling
// `window(from, to, includeFrom, backward)` for each stretch it crosses, in order. A window
// that returns false ends the walk. Returns where the playhead ends.
template <class Cursor, class Window>
Cursor walk(const Clip& clip, Cursor cursor, double delta, Window&& window) {
  const double end = clip.duration;
  double remaining = delta;
  // Used up by this walk: it lets the first window include an event exactly at its start, which
  // later frames must not fire again.
  bool includeFrom = cursor.fresh;
  cursor.fresh = false;
  switch (clip.wrap) {
    case WrapMode::Once:
    case WrapMode::Clamp: {
      // Without this, the end events would fire again while a clamp clip goes on being advanced.
      if (cursor.ended) {
        return cursor;
      }
      double to = cursor.time + remaining;
      // Snaps to the exact end, so the last pose is the one at `duration` however far the delta
      // overshoots.
      if (to >= end - kEps) {
        to = end;
        cursor.ended = true;
      }
      window(cursor.time, to, includeFrom, false);
      cursor.time = to;
      return cursor;
    }
    case WrapMode::Loop:
      // A delta may span several cycles. A 1 s clip at 0.9 with a delta of 0.25 gives the window
      // 0.9 to 1.0, leaves 0.15, then gives 0 to 0.15 with events at 0 included.
      while (true) {
        double to = cursor.time + remaining;
        if (to < end - kEps) {
          window(cursor.time, to, includeFrom, false);
          cursor.time = to;
          return cursor;
        }
        if (!window(cursor.time, end, includeFrom, false)) {
          return cursor;
        }
        remaining -= end - cursor.time;
        cursor.time = 0.0;
        if (remaining <= kEps) {
          // The next cycle begins exactly now; its first events fire with the next frame.
          cursor.fresh = true;
          return cursor;
        }
        includeFrom = true;
      }
    case WrapMode::PingPong:
      // The same numbers here give 0.9 to 1.0, a turn, then 1.0 back to 0.85. The second window
      // leaves out its start, so an event at 1.0 fires once per turn.
      while (true) {
        if (cursor.direction > 0) {
          double to = cursor.time + remaining;
          if (to < end - kEps) {
            window(cursor.time, to, includeFrom, false);
            cursor.time = to;
            return cursor;
          }
          if (!window(cursor.time, end, includeFrom, false)) {
            return cursor;
          }
          remaining -= end - cursor.time;
          cursor.time = end;
          cursor.direction = -1;
        } else {
          double to = cursor.time - remaining;
          if (to > kEps) {
            window(cursor.time, to, includeFrom, true);
            cursor.time = to;
            return cursor;
          }
          if (!window(cursor.time, 0.0, includeFrom, true)) {
            return cursor;
          }
          remaining -= cursor.time;
          cursor.time = 0.0;
          cursor.direction = 1;
        }
        // Each turning point's events fired in the window that reached it.
        includeFrom = false;
        if (remaining <= kEps) {
          return cursor;
        }
      }
  }
  return cursor;
}

}  // namespace

AnimationSystem& AnimationDriver::animationSystem() const {
  return world().animation();
}

std::string AnimationDriver::objectPath() const {
  std::string path = gameObject().name();
  for (GameObject* at = gameObject().parent(); at != nullptr; at = at->parent()) {
    path = at->name() + "/" + path;
  }
  return path;
}

void AnimationDriver::awake() {
  animationSystem().add(*this);
}

// The system holds plain pointers, so a driver must leave the list before it is freed.
void AnimationDriver::onDestroy() {
  animationSystem().remove(*this);
}

// Zero means no wait. Any other mark expires by itself, since the pass number goes up when the
// next pass begins: a clip started in pass 7 first advances in pass 8.
bool AnimationDriver::startedThisPass() const {
  return startedInPass_ != 0 && startedInPass_ == animationSystem().pass();
}

void AnimationDriver::startClip(std::shared_ptr<const Clip> clip) {
  // Tells an advance already under way on this driver to drop its remaining events.
  ++generation_;
  clip_ = std::move(clip);
  cursor_ = Cursor{};
  playing_ = clip_ != nullptr;
  AnimationSystem& animation = animationSystem();
  startedInPass_ = animation.advancing() ? animation.pass() : 0;
  // Comes last because a pose can wake components that call back into this driver; they must find
  // the new clip and cursor in place.
  if (clip_) {
    clip_->apply(gameObject(), 0.0);
  }
}

// Clip and cursor stay set, so `clipTime` still gives the time at which it stopped.
void AnimationDriver::stopClip() {
  ++generation_;
  playing_ = false;
}

AnimationDriver::Outcome AnimationDriver::advanceClip(double delta) {
  // An idle driver also answers `Running`, so that outcome alone does not prove a clip is playing.
  if (!playing_ || !clip_) {
    return Outcome::Running;
  }
  // The cache holds every clip for the world's life, so this stays valid even if a handler
  // frees this driver.
  const Clip& clip = *clip_;
  const Ref<Component> self(this);
  const std::uint64_t generation = generation_;
  const Cursor start = cursor_;
  // This walk only measures: its window accepts every stretch and fires nothing. The result is
  // stored before the pose and the events, so handlers already read the new `clipTime`.
  cursor_ = walk(clip, start, delta, [](double, double, bool, bool) { return true; });
  clip.apply(gameObject(), cursor_.time);
  // Applying an active flag can wake components, and they can do anything.
  if (!self || isDestroyed() || generation_ != generation) {
    return Outcome::Interrupted;
  }
  bool live = true;
  // Starts from the saved cursor, as `cursor_` is already at the end. The returned cursor is
  // ignored, since it stops short when a handler interrupts.
  walk(clip, start, delta, [&](double from, double to, bool includeFrom, bool backward) {
    live = fireWindow(clip, from, to, includeFrom, backward, self, generation);
    return live;
  });
  if (!live) {
    return Outcome::Interrupted;
  }
  // A clamp clip at its end stays playing and holds its last pose; only a once clip finishes.
  if (cursor_.ended && clip.wrap == WrapMode::Once) {
    playing_ = false;
    return Outcome::Ended;
  }
  return Outcome::Running;
}

// Needs the events in ascending time, as each loop stops at the first event beyond the window.
bool AnimationDriver::fireWindow(const Clip& clip, double from, double to, bool includeFrom,
                                 bool backward, const Ref<Component>& self,
                                 std::uint64_t generation) {
  const auto& events = clip.events;
  if (!backward) {
    for (const ClipEvent& event : events) {
      if (event.t > to + kEps) {
        break;
      }
      // Both ends shift by the same tolerance, so no event fires twice. With `to` at 0.4999995, an
      // event at 0.5 fires now; the next window starts there and wants a time above 0.5000005.
      bool after = includeFrom ? event.t >= from - kEps : event.t > from + kEps;
      if (after && !fireEvent(event, self, generation)) {
        return false;
      }
    }
    return true;
  }
  // Backward, later events come first: from 1.0 to 0.85, an event at 0.9 fires before one at 0.87.
  for (size_t i = events.size(); i-- > 0;) {
    const ClipEvent& event = events[i];
    if (event.t < to - kEps) {
      break;
    }
    bool before = includeFrom ? event.t <= from + kEps : event.t < from - kEps;
    if (before && !fireEvent(event, self, generation)) {
      return false;
    }
  }
  return true;
}

// Calls the handler on every live component of the object that has it, not just the first. False
// means the driver was interrupted and the rest of the advance must be dropped.
bool AnimationDriver::fireEvent(const ClipEvent& event, const Ref<Component>& self,
                                std::uint64_t generation) {
  GameObject& object = gameObject();
  HandlerArg resolved;
  const HandlerArg* arg = &event.arg;
  // Looked up at each firing, so the object tree as it stands now decides the target.
  if (event.objectArg) {
    GameObject* target = findDescendant(object, event.objectSegments);
    if (target == nullptr) {
      world().diagnostics().report(
          clip_->file + ", event #" + std::to_string(event.number) + " \"" + event.handler + "\"",
          "no object \"" + event.objectPath + "\" under \"" + objectPath() +
              "\"; the event is skipped");
      // A missing target costs only this event; later ones still fire.
      return true;
    }
    resolved = Ref<GameObject>(target);
    arg = &resolved;
  }
  // Indexes, re-read each time: a handler may add components to the object.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component& component = *object.components()[i];
    const HandlerTable* table = component.handlerTable();
    if (component.isDestroyed() || table == nullptr || table->find(event.handler) == nullptr) {
      continue;
    }
    // A handler may free its own component before it throws, and the report reads names from that
    // component.
    const Ref<Component> target(&component);
    try {
      // An argument of the wrong kind is refused here; it was reported when the driver woke.
      component.invoke(event.handler, *arg);
    } catch (const std::exception& e) {
      if (target) {
        world().diagnostics().report("object \"" + object.name() + "\", " +
                                         world().typeNameOf(component) + "." + event.handler,
                                     std::string("threw: ") + e.what());
      }
    } catch (...) {
      if (target) {
        world().diagnostics().report("object \"" + object.name() + "\", " +
                                         world().typeNameOf(component) + "." + event.handler,
                                     "threw an exception");
      }
    }
    // `self` is tested first because the other tests read members that are gone if the driver was
    // freed.
    if (!self || isDestroyed() || !enabled() || generation_ != generation) {
      return false;
    }
  }
  return true;
}

void AnimationDriver::checkEvents(const Clip& clip) {
  GameObject& object = gameObject();
  for (const ClipEvent& event : clip.events) {
    std::string where =
        clip.file + ", event #" + std::to_string(event.number) + " \"" + event.handler + "\"";
    HandlerArg probe = event.arg;
    if (event.objectArg) {
      GameObject* target = findDescendant(object, event.objectSegments);
      if (target == nullptr) {
        world().diagnostics().report(
            where, "no object \"" + event.objectPath + "\" under \"" + objectPath() + "\"");
      }
      // Assigned even when the target is null, so the probe keeps the object kind and the
      // handler's argument type is still checked.
      probe = Ref<GameObject>(target);
    }
    bool named = false;
    bool accepted = false;
    for (const auto& component : object.components()) {
      const HandlerTable* table = component->handlerTable();
      const HandlerEntry* entry = table != nullptr ? table->find(event.handler) : nullptr;
      if (entry != nullptr && !component->isDestroyed()) {
        named = true;
        // One component that takes the argument is enough to keep the event unreported.
        accepted = accepted || entry->accepts(probe);
      }
    }
    if (!named) {
      world().diagnostics().report(where, "no component of object \"" + objectPath() +
                                              "\" has this handler; the event is skipped");
    } else if (!accepted) {
      // Indexed by `probe.index()`, so the order must follow the alternatives of `HandlerArg`.
      static constexpr const char* kKinds[] = {"no argument", "an integer", "a text", "an object"};
      world().diagnostics().report(where, "the handler on object \"" + objectPath() +
                                              "\" does not take " + kKinds[probe.index()] +
                                              "; the event is skipped");
    }
  }
}

}  // namespace engine
