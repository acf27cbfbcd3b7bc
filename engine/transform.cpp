#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

Mat4 Transform::localToWorld() const {
  Mat4 m = localMatrix();
  for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
    m = p->transform().localMatrix() * m;
  }
  return m;
}

Quat Transform::rotation() const {
  Quat q = localRotation;
  for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
    q = p->transform().localRotation * q;
  }
  return q;
}

void Transform::setPosition(Vec3 world) {
  const GameObject* parent = owner_->parent();
  localPosition = parent ? parent->transform().worldToLocal().transformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
  const GameObject* parent = owner_->parent();
  localRotation = parent ? parent->transform().rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
    s = Vec3::scale(s, p->transform().localScale);
  }
  return s;
}

}  // namespace engine
