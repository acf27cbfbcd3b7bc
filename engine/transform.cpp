/*
 * Works out where an object sits from its local values, its optional rectangle and its chain of
 * parents. Rectangle sizes and positions are computed on each call, so a change to a parent's
 * rectangle shows at once in its children. World-space setters convert into the parent's space
 * before storing. A rectangle with a `root` takes its size and world placement from there instead
 * of from the parents.
 */
#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

namespace {

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// The parent's rectangle in the parent's space, or an empty one at the origin.
Rect parentRect(const GameObject& object) {
  const GameObject* parent = object.parent();
  if (parent == nullptr || parent->transform().rect() == nullptr) {
    return {};
  }
  return parent->transform().localRect();
}

}  // namespace

RectTransform& Transform::makeRect() {
  if (!rect_) {
    rect_ = std::make_unique<RectTransform>();
  }
  return *rect_;
}

Vec2 Transform::rectSize() const {
  if (!rect_) {
    return {};
  }
  if (rect_->root != nullptr) {
    return rect_->root->rootSize();
  }
  // This recurses upwards until a root or a parent without a rectangle. Anchors 0 and 1 in a
  // parent 200 wide, with a `sizeDelta` of -20, give a width of 180.
  Vec2 parentSize = parentRect(*owner_).size;
  return {(rect_->anchorMax.x - rect_->anchorMin.x) * parentSize.x + rect_->sizeDelta.x,
          (rect_->anchorMax.y - rect_->anchorMin.y) * parentSize.y + rect_->sizeDelta.y};
}

Rect Transform::localRect() const {
  Vec2 size = rectSize();
  Vec2 pivot = rect_ ? rect_->pivot : Vec2{0.5f, 0.5f};
  // The pivot is the origin of local space: a 100 by 50 rectangle with a centred pivot starts at
  // (-50, -25).
  return {{-pivot.x * size.x, -pivot.y * size.y}, size};
}

Vec3 Transform::localPosition() const {
  if (!rect_ || rect_->root != nullptr) {
    return localPosition_;
  }
  Rect parent = parentRect(*owner_);
  // The reference point lies between the anchors at the pivot's fraction, measured from the
  // parent's lower-left corner.
  Vec2 reference = parent.min + lerp({0, 0}, parent.size,
                                     lerp(rect_->anchorMin, rect_->anchorMax, rect_->pivot));
  Vec2 p = reference + rect_->anchoredPosition;
  return {p.x, p.y, localPosition_.z};
}

void Transform::setLocalPosition(Vec3 position) {
  localPosition_ = position;
  if (rect_ && rect_->root == nullptr) {
    // `localPosition` still reflects the old anchored position here, so the difference is exactly
    // the shift needed.
    Vec3 laidOut = localPosition();
    rect_->anchoredPosition =
        rect_->anchoredPosition + Vec2{position.x - laidOut.x, position.y - laidOut.y};
  }
}

Mat4 Transform::localToWorld() const {
  if (rect_ && rect_->root != nullptr) {
    return rect_->root->rootToWorld() * Mat4::trs({}, localRotation_, localScale_);
  }
  Mat4 m = localMatrix();
  for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
    const Transform& t = p->transform();
    if (t.rect_ && t.rect_->root != nullptr) {
      // The root's matrix already reaches world space, so the walk must end here or higher parents
      // would be applied twice.
      return t.localToWorld() * m;
    }
    m = t.localMatrix() * m;
  }
  return m;
}

Quat Transform::rotation() const {
  // Decompose the world matrix's rotation from its axes, so that root canvases and scaled
  // parents are taken into account the same way as by `localToWorld`.
  Mat4 m = localToWorld();
  Vec3 x = normalized(m.transformVector({1, 0, 0}));
  Vec3 y = normalized(m.transformVector({0, 1, 0}));
  Vec3 z = normalized(cross(x, y));
  // Recomputing y makes the axes perpendicular even when scaled parents have skewed them.
  y = cross(z, x);
  float trace = x.x + y.y + z.z;
  Quat q;
  // Each branch divides by a term that is large for its case, keeping `s` away from zero; no
  // rotation gives a trace of 3, `s` 4 and w 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (x.x > y.y && x.x > z.z) {
    float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return q;
}

void Transform::setPosition(Vec3 world) {
  const GameObject* parent = owner_->parent();
  setLocalPosition(parent ? parent->transform().worldToLocal().transformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  const GameObject* parent = owner_->parent();
  localRotation_ = parent ? parent->transform().rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  Mat4 m = localToWorld();
  // Lengths carry no sign, so a mirrored axis reads as a positive scale.
  return {length(m.transformVector({1, 0, 0})), length(m.transformVector({0, 1, 0})),
          length(m.transformVector({0, 0, 1}))};
}

}  // namespace engine
