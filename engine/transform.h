#pragma once

#include <memory>

#include "engine/math.h"

namespace engine {

class GameObject;

/// Decides the size and the world placement of a root UI rectangle: a canvas does, from the
/// screen and its camera. Implemented by the canvas component of that object.
class RootRect {
 public:
  virtual ~RootRect() = default;
  /// Size of the root rectangle in canvas units.
  virtual Vec2 rootSize() const = 0;
  /// From the root rectangle's space (origin at its pivot) to the world.
  virtual Mat4 rootToWorld() const = 0;
};

/// The rectangle of a UI object, laid out inside its parent's rectangle. Its position is
/// `anchoredPosition`: the pivot's offset from the anchor reference point (the anchors' box
/// in the parent, interpolated at the pivot). Sizes are in canvas units.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};
  /// Set while a root canvas decides this rectangle's size and placement.
  const RootRect* root = nullptr;
};

/// A rectangle in a local space: lower-left corner and size.
struct Rect {
  Vec2 min;
  Vec2 size;

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

/// Where an object is: its position, rotation and scale relative to its parent (or the world
/// at the top). Every game object has one; world placement follows from the parents' chain.
/// A UI object also has a `RectTransform`, from which its local x and y follow.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  /// Position relative to the parent. For a UI object x and y follow from its rectangle's
  /// layout, and setting them moves `anchoredPosition`.
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 position);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat rotation) { localRotation_ = rotation; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale) { localScale_ = scale; }

  /// Local rotation as Euler angles in degrees (about z, then x, then y).
  Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
  void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::fromEuler(degrees); }

  /// From this object's space to its parent's.
  Mat4 localMatrix() const { return Mat4::trs(localPosition(), localRotation_, localScale_); }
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

  /// The UI rectangle, or null for an object that is not a UI element.
  RectTransform* rect() { return rect_.get(); }
  const RectTransform* rect() const { return rect_.get(); }
  /// Makes this object a UI element (keeps an existing rectangle).
  RectTransform& makeRect();
  /// The rectangle's size in canvas units; (0, 0) for an object without one.
  Vec2 rectSize() const;
  /// The rectangle in the object's own space (origin at its pivot).
  Rect localRect() const;

 private:
  GameObject* owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::unique_ptr<RectTransform> rect_;
};

}  // namespace engine
