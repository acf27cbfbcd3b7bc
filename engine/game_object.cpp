/*
 * Keeps the parent/child tree and the active state of game objects, and has the world wake
 * components or drop routines when an object's effective state changes. Activity is cached against
 * a count shared by the whole world, so a change of flag or parent must raise that count before
 * activity is asked again.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

bool GameObject::activeInHierarchy() const {
  // Asked of every component several times a frame, and answered from the last walk up as
  // long as no object of the world has been switched on or off or moved to another parent.
  if (activeEpoch_ == world_->activationEpoch_) {
    return activeCached_;
  }
  bool active = true;
  for (const GameObject* object = this; object != nullptr; object = object->parent_) {
    if (!object->activeSelf_) {
      active = false;
      break;
    }
  }
  activeCached_ = active;
  activeEpoch_ = world_->activationEpoch_;
  return active;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  ++world_->activationEpoch_;
  if (active) {
    // Under an inactive ancestor the flag is set but nothing wakes yet.
    if (activeInHierarchy()) {
      world_->wake(*this);
    }
  } else {
    world_->dropRoutinesOfInactive();
  }
}

bool GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
  // Walking up from the new parent finds a cycle before anything is changed; a null parent skips
  // the loop.
  for (GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (ancestor == this) {
      return false;
    }
  }
  if (parent_ == parent) {
    return true;
  }
  // The old activity and world placement must be read before the links change, since both depend
  // on the ancestors.
  bool wasActive = activeInHierarchy();
  Mat4 world;
  Quat worldRotation;
  Vec3 worldScale;
  if (keepWorldPlacement) {
    world = transform_.localToWorld();
    worldRotation = transform_.rotation();
    worldScale = transform_.lossyScale();
  }
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  ++world_->activationEpoch_;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  }
  world_->treeChanged();
  if (keepWorldPlacement) {
    transform_.setPosition(world.translation());
    transform_.setRotation(worldRotation);
    Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3; on an axis where the parent's scale
    // is 0, the world value is used as it is.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    transform_.setLocalScale({divide(worldScale.x, parentScale.x),
                              divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z)});
  }
  bool isActive = activeInHierarchy();
  if (isActive && !wasActive) {
    world_->wake(*this);
  } else if (!isActive && wasActive) {
    world_->dropRoutinesOfInactive();
  }
  return true;
}

GameObject& GameObject::root() {
  GameObject* object = this;
  while (object->parent_ != nullptr) {
    object = object->parent_;
  }
  return *object;
}

// Only the root's handle counts, so a child moved into another tree takes on that tree's scene
// without its own field being updated.
int GameObject::sceneHandle() const {
  const GameObject* object = this;
  while (object->parent_ != nullptr) {
    object = object->parent_;
  }
  return object->sceneHandle_;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  world_->attach(*this, std::move(component));
}

}  // namespace engine
