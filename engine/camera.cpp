/*
 * Converts between screen pixels and world space for a perspective view, and finds the world's
 * main camera through an index that cameras join on waking and leave on destruction. Both
 * conversions use the same half-angle tangent and aspect, so one undoes the other for points in
 * front of the camera; change them together.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/component_registry.h"
#include "engine/trig.h"
#include "engine/world.h"

namespace engine {

void Camera::describeFields(FieldBinder<Camera>& fields) {
  fields.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("main", &Camera::main)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor);
}

void Camera::awake() {
  world().index().cameras.push_back(this);
}

void Camera::onDestroy() {
  // The index holds bare pointers, so an entry left behind would dangle in `mainCamera`.
  EngineIndex::remove(world().index().cameras, this);
}

float Camera::aspect() const {
  Vec2 screen = world().screenSize();
  return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
}

Mat4 Camera::worldToCamera() const {
  const Transform& t = gameObject().transform();
  // Unit scale keeps depth in world units whatever the object's scale.
  return Mat4::trs(t.position(), t.rotation(), {1, 1, 1}).inverse();
}

Ray Camera::screenPointToRay(Vec2 screenPoint) const {
  Vec2 screen = world().screenSize();
  float tanHalf = tanOf(fieldOfView * kDegToRad * 0.5f);
  float ndcX = screen.x > 0.0f ? 2.0f * screenPoint.x / screen.x - 1.0f : 0.0f;
  float ndcY = screen.y > 0.0f ? 2.0f * screenPoint.y / screen.y - 1.0f : 0.0f;
  // On an 800x600 screen at 60 degrees, pixel (800, 300) gives about (0.77, 0, 1). With z at 1,
  // multiplying by `nearClipPlane` lands exactly on the near plane.
  Vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
  const Transform& t = gameObject().transform();
  Quat rotation = t.rotation();
  Vec3 direction = normalized(rotation.rotate(local));
  Vec3 nearPoint = t.position() + rotation.rotate(local * nearClipPlane);
  return {nearPoint, direction};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 p = worldToCamera().transformPoint(world);
  Vec2 screen = this->world().screenSize();
  float tanHalf = tanOf(fieldOfView * kDegToRad * 0.5f);
  // A point level with the camera has no projection; the screen centre avoids dividing by almost
  // zero.
  if (std::fabs(p.z) < 1e-6f) {
    return {screen.x * 0.5f, screen.y * 0.5f, p.z};
  }
  float ndcX = p.x / (p.z * tanHalf * aspect());
  float ndcY = p.y / (p.z * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * screen.x, (ndcY + 1.0f) * 0.5f * screen.y, p.z};
}

Camera* Camera::mainCamera(World& world) {
  for (Camera* camera : world.index().cameras) {
    if (camera->main && camera->isActiveAndEnabled()) {
      return camera;
    }
  }
  return nullptr;
}

}  // namespace engine
