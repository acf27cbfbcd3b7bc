#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class World;

/// A named object of the world: an active flag, a place in a parent/child tree, the scene it
/// belongs to and its components, which it owns. The world owns every game object; hold
/// other objects through `Ref`, never by pointer across frames.
class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name)
      : world_(&world), name_(std::move(name)), transform_(*this) {}

  /// Where the object is, relative to its parent.
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Its own flag and every ancestor's: only then do its components run.
  bool activeInHierarchy() const;
  /// Activating wakes components that never woke; deactivating drops the waiting routines of
  /// the components in this subtree.
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  std::span<GameObject* const> children() const { return children_; }
  /// Moves this object under `parent` (null: to the top). With `keepWorldPlacement` the local
  /// position, rotation and scale change so that the object stays where it is in the world;
  /// without, they are kept and the object moves with its new parent. Refuses (returns false)
  /// a parent that is this object or one of its descendants.
  bool setParent(GameObject* parent, bool keepWorldPlacement = false);
  /// The top of this object's tree.
  GameObject& root();

  /// The scene the object's tree belongs to (see `World::loadedScenes`).
  int sceneHandle() const;

  /// Whether `World::destroy` was called on it or an ancestor.
  bool isDestroyed() const { return destroying_; }

  /// Creates a component of type `T` on this object. It wakes at once when the object is
  /// active in its hierarchy (except while a scene is being built, which wakes it later).
  template <class T>
  T& addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    T& added = *component;
    attach(std::move(component));
    return added;
  }

  /// The first component of type `T` (or derived from it) not being destroyed, or null.
  template <class T>
  T* getComponent() const {
    for (const auto& component : components_) {
      if (!component->destroying_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
          return typed;
        }
      }
    }
    return nullptr;
  }

  std::span<const std::unique_ptr<Component>> components() const { return components_; }

 private:
  friend class World;

  void attach(std::unique_ptr<Component> component);

  World* world_;
  std::string name_;
  Transform transform_;
  bool activeSelf_ = true;
  // `activeInHierarchy` as last found, and the world's activation count it was found at.
  mutable bool activeCached_ = true;
  mutable std::uint64_t activeEpoch_ = 0;
  bool destroying_ = false;
  int sceneHandle_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
