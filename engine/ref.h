#pragma once

#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref;

/// Base of everything a `Ref` can point at (game objects and components). It carries the
/// token whose expiry empties every handle to it; the token dies with the object.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

/// A weak handle to a game object or component. It turns empty when its target is destroyed
/// (at the end of the frame of `World::destroy`) or when the world that owns it is torn down,
/// so a handle may outlive its target, a scene or a whole world (static instances do).
/// Copying a handle never extends its target's life.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// A handle to `target`, or an empty handle for null.
  Ref(T* target) : ptr_(target) {
    if (target != nullptr) {
      life_ = static_cast<const Object*>(target)->life_;
    }
  }
  /// Converts from a handle to a derived type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : life_(other.life_), ptr_(other.ptr_) {}

  /// The target while it lives, otherwise null. The pointer is for the current call only:
  /// never keep it past the step it was taken in.
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  /// Two handles are equal when they name the same target (two empty handles are equal).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  template <class To, class From>
  friend Ref<To> refCast(const Ref<From>& from);

  std::weak_ptr<const int> life_;
  T* ptr_ = nullptr;
};

/// A handle of another type to the same target when it is a `To`, otherwise an empty handle.
template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
