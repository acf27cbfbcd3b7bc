#pragma once

#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// A 2D vector: screen points in pixels, UI sizes, anchors.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

/// A 3D vector in world units. The world is left-handed: +x right, +y up, +z forward (away
/// from a camera with no rotation).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
  /// Component-wise product.
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
  return std::sqrt(dot(a, a));
}
/// `a` scaled to length 1; the zero vector stays zero.
inline Vec3 normalized(Vec3 a) {
  float len = length(a);
  return len > 0.0f ? a / len : Vec3{};
}

/// A rotation as a unit quaternion.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quat identity() { return {}; }
  /// A rotation of `degrees` about `axis` (need not be unit length).
  static Quat angleAxis(float degrees, Vec3 axis);
  /// The rotation content writes as Euler angles in degrees: about z, then x, then y, each
  /// about the world axes.
  static Quat fromEuler(Vec3 degrees);
  /// Euler angles in degrees (each in [0, 360)) that `fromEuler` turns back into this rotation.
  Vec3 toEuler() const;

  /// `a` after `b`: rotating by the result is rotating by `b`, then by `a`.
  friend Quat operator*(Quat a, Quat b);
  /// `v` rotated.
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  friend constexpr bool operator==(Quat a, Quat b) = default;
};

/// A colour with alpha, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend constexpr bool operator==(Color a, Color b) = default;
};

/// A 4×4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  /// Translation, then rotation, then scale, as a transform applies them to a point:
  /// p' = t + r · (s ∘ p).
  static Mat4 trs(Vec3 translation, Quat rotation, Vec3 scale);
  /// A left-handed perspective projection: `fovYDegrees` vertical field of view, `aspect`
  /// width over height, clip depth -1 at `near` to 1 at `far`.
  static Mat4 perspective(float fovYDegrees, float aspect, float near, float far);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  /// The point `p` transformed (with the perspective divide when w is not 1).
  Vec3 transformPoint(Vec3 p) const;
  /// The direction `v` transformed (no translation).
  Vec3 transformVector(Vec3 v) const;
  /// The inverse; the identity when the matrix cannot be inverted.
  Mat4 inverse() const;
  Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

/// A half-line from `origin` along unit `direction`.
struct Ray {
  Vec3 origin;
  Vec3 direction;

  Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
