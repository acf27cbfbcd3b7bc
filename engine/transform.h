#pragma once

#include "engine/math.h"

namespace engine {

class GameObject;

/// Where an object is: its position, rotation and scale relative to its parent (or the world
/// at the top). Every game object has one; world placement follows from the parents' chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1.0f, 1.0f, 1.0f};

  /// Local rotation as Euler angles in degrees (about z, then x, then y).
  Vec3 localEulerAngles() const { return localRotation.toEuler(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation = Quat::fromEuler(degrees); }

  /// From this object's space to its parent's.
  Mat4 localMatrix() const { return Mat4::trs(localPosition, localRotation, localScale); }
  /// From this object's space to the world's.
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().inverse(); }

  /// World position.
  Vec3 position() const { return localToWorld().translation(); }
  void setPosition(Vec3 world);
  /// World rotation.
  Quat rotation() const;
  void setRotation(Quat world);
  /// The scale of the world placement along the object's own axes (exact unless a parent is
  /// rotated and scaled unevenly).
  Vec3 lossyScale() const;

  /// The object's forward (+z), up (+y) and right (+x) directions in the world.
  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }

 private:
  GameObject* owner_;
};

}  // namespace engine
