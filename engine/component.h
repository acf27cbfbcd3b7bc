#pragma once

#include <functional>
#include <string_view>

#include "engine/handlers.h"
#include "engine/ref.h"

namespace engine {

class GameObject;
class World;

/// Behaviour attached to a game object. The world calls its steps:
/// - `awake()` once, when the object is created active or first becomes active in its
///   hierarchy (for a scene, after every object of the scene exists and its fields are set);
/// - `start()` once, before the first `update()`, only while enabled and active;
/// - `update()` and `lateUpdate()` every frame while enabled and active, in creation order;
/// - `onDestroy()` when the component or its object is destroyed, or the world is torn down.
/// Steps that throw are caught at the step boundary and reported; the frame goes on.
/// A component type lists the handlers content may call by name in `handlerTable()`.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  /// A disabled component gets no `start()`, `update()` or `lateUpdate()`; its routines go on.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  /// Enabled, on an object that is active in its hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;
  /// Whether `World::destroy` was called on it or its object: it receives nothing any more.
  bool isDestroyed() const { return destroying_; }

  /// The handlers of this type that content may call by name; null when it has none.
  virtual const HandlerTable* handlerTable() const { return nullptr; }
  /// Calls the handler `name` with `arg`. Unknown names and arguments of the wrong kind are
  /// not called and say so in the result; the caller reports them.
  InvokeResult invoke(std::string_view name, const HandlerArg& arg = {});

  /// Runs `step` once, in the first frame whose game time is at least `seconds` after now.
  /// The routine is dropped when this component or its object is destroyed, or the object is
  /// deactivated, before it is due. Routines due in the same frame run in start order.
  void startRoutine(double seconds, std::function<void()> step);

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void start() {}
  // A type that does not override these has nothing to do each frame: the first call tells the
  // world so, and it stops calling.
  virtual void update() { idleUpdate_ = true; }
  virtual void lateUpdate() { idleLateUpdate_ = true; }
  virtual void onDestroy() {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool idleUpdate_ = false;
  bool idleLateUpdate_ = false;
};

}  // namespace engine
