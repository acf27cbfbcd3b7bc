/*
 * Finds the nearest collider a ray enters. Colliders join the world's index on waking and leave it
 * on destruction; the free `raycast` walks that index, skips inactive entries and asks the rest
 * for an entry distance. The box is solved in its own space, the sphere and capsule in world space
 * with scaled radii. Distances are comparable between shapes because each is a parameter along the
 * same unit-length ray.
 */
#include "engine/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/component_registry.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-7f;

// The entry distance of a ray into a sphere, if the ray starts outside it and meets it.
bool raySphere(const Ray& ray, Vec3 center, float radius, float& t) {
  Vec3 oc = ray.origin - center;
  // With a unit direction the hit solves t*t + 2bt + c = 0. From 5 units away, aimed at the centre
  // of a sphere of radius 1: b = -5, c = 24, h = 1, so t = 4.
  float b = dot(oc, ray.direction);
  float c = dot(oc, oc) - radius * radius;
  if (c < 0.0f) {
    return false;
  }
  float h = b * b - c;
  if (h < 0.0f) {
    return false;
  }
  t = -b - std::sqrt(h);
  // A negative root means the sphere lies behind the origin.
  return t >= 0.0f;
}

float maxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

void Collider::awake() {
  world().index().colliders.push_back(this);
}

void Collider::onDestroy() {
  EngineIndex::remove(world().index().colliders, this);
}

void BoxCollider::describeFields(FieldBinder<BoxCollider>& fields) {
  fields.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

bool BoxCollider::raycast(const Ray& ray, float maxDistance, float& distance) const {
  // In the box's own space the ray keeps its parameter: p(t) = o' + t d'.
  Mat4 toLocal = gameObject().transform().worldToLocal();
  Vec3 o = toLocal.transformPoint(ray.origin) - center;
  // Left unnormalised on purpose: at object scale 2 the local direction is half as long, which
  // keeps t a world distance.
  Vec3 d = toLocal.transformVector(ray.direction);
  Vec3 half = Vec3::scale(size, {0.5f, 0.5f, 0.5f});
  float tMin = 0.0f;
  float tMax = maxDistance;
  const float origin[3] = {o.x, o.y, o.z};
  const float dir[3] = {d.x, d.y, d.z};
  const float extent[3] = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  bool inside = true;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(origin[axis]) > extent[axis]) {
      inside = false;
    }
    // Parallel to this pair of faces: dividing would give infinities or not-a-number. The ray
    // either misses outright or this axis sets no limit.
    if (std::fabs(dir[axis]) < kEpsilon) {
      if (std::fabs(origin[axis]) > extent[axis]) {
        return false;
      }
      continue;
    }
    // Where the ray crosses the two faces: origin -3, direction 1 and extent 0.5 give 2.5 and 3.5.
    // A negative direction swaps them.
    float t1 = (-extent[axis] - origin[axis]) / dir[axis];
    float t2 = (extent[axis] - origin[axis]) / dir[axis];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    // The box is hit where the spans of the three axes overlap. Starting from 0 and `maxDistance`
    // also rejects boxes behind the ray or too far away.
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) {
      return false;
    }
  }
  // From inside, `tMin` would still be 0 and pass for a hit.
  if (inside) {
    return false;
  }
  distance = tMin;
  return true;
}

Vec3 BoxCollider::worldCenter() const {
  return gameObject().transform().localToWorld().transformPoint(center);
}

void SphereCollider::describeFields(FieldBinder<SphereCollider>& fields) {
  fields.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

bool SphereCollider::raycast(const Ray& ray, float maxDistance, float& distance) const {
  Vec3 scale = gameObject().transform().lossyScale();
  float r = radius * std::max(std::fabs(scale.x), maxAbs(scale.y, scale.z));
  float t;
  if (!raySphere(ray, worldCenter(), r, t) || t > maxDistance) {
    return false;
  }
  distance = t;
  return true;
}

Vec3 SphereCollider::worldCenter() const {
  return gameObject().transform().localToWorld().transformPoint(center);
}

void CapsuleCollider::describeFields(FieldBinder<CapsuleCollider>& fields) {
  fields.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::awake() {
  // Without the base call the capsule would never enter the index.
  Collider::awake();
  if (direction < 0 || direction > 2) {
    world().diagnostics().report("object \"" + gameObject().name() + "\", CapsuleCollider",
                                 "field direction: axis " + std::to_string(direction) +
                                     " is not 0, 1 or 2; the capsule takes no taps");
  }
}

bool CapsuleCollider::raycast(const Ray& ray, float maxDistance, float& distance) const {
  // A capsule with a bad axis is still in the index, and `s[direction]` below would read outside
  // the array.
  if (direction < 0 || direction > 2) {
    return false;
  }
  const Transform& t = gameObject().transform();
  Mat4 toWorld = t.localToWorld();
  Vec3 scale = t.lossyScale();
  const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  Vec3 axisLocal{direction == 0 ? 1.0f : 0.0f, direction == 1 ? 1.0f : 0.0f,
                 direction == 2 ? 1.0f : 0.0f};
  // The radius follows the larger scale of the two axes across the capsule: z and x for direction
  // 1.
  float r = radius * std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
  // Half the distance between the hemisphere centres: height 2 and radius 0.5 at scale 1 give 0.5.
  // It is 0 for a capsule no longer than its width, leaving a single sphere.
  float halfSegment = std::max(height * s[direction] * 0.5f - r, 0.0f);
  Vec3 c = toWorld.transformPoint(center);
  // Normalised because `halfSegment` already includes the scale.
  Vec3 axis = normalized(toWorld.transformVector(axisLocal));
  Vec3 a = c - axis * halfSegment;
  Vec3 b = c + axis * halfSegment;

  float best = std::numeric_limits<float>::infinity();
  // The cylinder between the two end points.
  Vec3 ba = b - a;
  Vec3 oa = ray.origin - a;
  float baba = dot(ba, ba);
  if (baba > kEpsilon) {
    float bard = dot(ba, ray.direction);
    float baoa = dot(ba, oa);
    float rdoa = dot(ray.direction, oa);
    float oaoa = dot(oa, oa);
    // Coefficients of the ray against the endless cylinder, multiplied through by `baba` to avoid
    // a division. `qa` nears 0 when the ray runs along the axis, where only the ends can be
    // entered.
    float qa = baba - bard * bard;
    float qb = baba * rdoa - baoa * bard;
    float qc = baba * oaoa - baoa * baoa - r * r * baba;
    float h = qb * qb - qa * qc;
    if (qa > kEpsilon && h >= 0.0f && qc > 0.0f) {
      float tc = (-qb - std::sqrt(h)) / qa;
      // Position along the axis times its length, so 0 to `baba` spans the segment; beyond that
      // the end spheres decide.
      float y = baoa + tc * bard;
      if (tc >= 0.0f && y > 0.0f && y < baba) {
        best = tc;
      }
    }
  }
  // The two hemispheres (one sphere when the capsule is no longer than its width).
  float ts;
  if (raySphere(ray, a, r, ts)) {
    best = std::min(best, ts);
  }
  if (raySphere(ray, b, r, ts)) {
    best = std::min(best, ts);
  }
  if (!(best <= maxDistance)) {
    return false;
  }
  distance = best;
  return true;
}

Vec3 CapsuleCollider::worldCenter() const {
  return gameObject().transform().localToWorld().transformPoint(center);
}

Vec3 MeshCollider::worldCenter() const {
  return gameObject().transform().position();
}

bool raycast(World& world, const Ray& ray, float maxDistance, RaycastHit& hit) {
  bool found = false;
  for (Collider* collider : world.index().colliders) {
    if (!collider->isActiveAndEnabled()) {
      continue;
    }
    float distance;
    // `hit.distance` is compared only once something is found, so the caller's `hit` needs no
    // preparation and stays untouched on a miss. On equal distances the earlier collider in the
    // index wins.
    if (collider->raycast(ray, maxDistance, distance) && (!found || distance < hit.distance)) {
      found = true;
      hit.collider = collider;
      hit.distance = distance;
      hit.point = ray.at(distance);
    }
  }
  return found;
}

}  // namespace engine
