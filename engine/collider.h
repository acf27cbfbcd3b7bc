#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

template <class T>
class FieldBinder;
class World;

/// Something the pointer can tap: a component on an object whose collider the press hits.
class Tappable {
 public:
  virtual ~Tappable() = default;
  /// The pointer went down over this object's collider, and nothing nearer or on the UI took
  /// the press.
  virtual void onTap() = 0;
};

/// A shape in the world that ray casts can hit. Only enabled colliders of active objects
/// take part. Sizes are in the object's own space and follow its world placement.
class Collider : public Component {
 public:
  /// The distance along `ray` (unit direction) to where it enters the shape, if it does within
  /// `maxDistance`. A ray starting inside the shape does not hit it.
  virtual bool raycast(const Ray& ray, float maxDistance, float& distance) const = 0;
  /// The shape's centre in the world.
  virtual Vec3 worldCenter() const = 0;

 protected:
  void awake() override;
  void onDestroy() override;
};

/// A box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size{1.0f, 1.0f, 1.0f};

  static void describeFields(FieldBinder<BoxCollider>& fields);
  bool raycast(const Ray& ray, float maxDistance, float& distance) const override;
  Vec3 worldCenter() const override;
};

/// A sphere of `radius` around `center`; the radius scales with the largest axis scale.
class SphereCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;

  static void describeFields(FieldBinder<SphereCollider>& fields);
  bool raycast(const Ray& ray, float maxDistance, float& distance) const override;
  Vec3 worldCenter() const override;
};

/// A capsule: `height` end to end along the axis `direction` (0 x, 1 y, 2 z) with hemispheres
/// of `radius`. Any other axis is a content fault: reported when it wakes, and it is never hit.
class CapsuleCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void describeFields(FieldBinder<CapsuleCollider>& fields);
  bool raycast(const Ray& ray, float maxDistance, float& distance) const override;
  Vec3 worldCenter() const override;

 protected:
  void awake() override;
};

/// A collider of a mesh's own shape. It exists for content that names one, but takes part in
/// no ray cast.
class MeshCollider : public Collider {
 public:
  bool raycast(const Ray&, float, float&) const override { return false; }
  Vec3 worldCenter() const override;
};

/// The nearest collider a ray hits.
struct RaycastHit {
  Collider* collider = nullptr;
  float distance = 0.0f;
  Vec3 point;
};

/// Casts `ray` against every enabled collider of an active object; true with the nearest hit.
bool raycast(World& world, const Ray& ray, float maxDistance, RaycastHit& hit);

}  // namespace engine
