/*
 * Builds, combines and applies rotations and 4x4 matrices. Vectors are columns: translation sits
 * in the last column, and in a product the right operand acts first. Euler angles turn about z,
 * then x, then y, and `toEuler` reads them back from the matrix `trs` builds, so `fromEuler`,
 * `trs` and `toEuler` must keep to the same order.
 */
#include "engine/math.h"
#include "engine/trig.h"

#include <algorithm>

namespace engine {

// Quaternions hold half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707). The axis
// is normalized first, because `rotate` and `trs` count on a unit quaternion.
Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = normalized(axis);
  float half = degrees * kDegToRad * 0.5f;
  float s = sinOf(half);
  return {n.x * s, n.y * s, n.z * s, cosOf(half)};
}

Quat Quat::fromEuler(Vec3 degrees) {
  Quat qx = angleAxis(degrees.x, {1, 0, 0});
  Quat qy = angleAxis(degrees.y, {0, 1, 0});
  Quat qz = angleAxis(degrees.z, {0, 0, 1});
  return qy * qx * qz;
}

Vec3 Quat::toEuler() const {
  // The rotation matrix of y·x·z has m12 = -sin(x); the other angles follow from the
  // remaining entries of its row and column.
  Mat4 r = Mat4::trs({}, *this, {1, 1, 1});
  // Rounding can push the entry slightly past 1 in size, where the arcsine has no value.
  float sx = std::clamp(-r.at(1, 2), -1.0f, 1.0f);
  float ex = asinOf(sx);
  float ey;
  float ez;
  // The limit lies at about 89.2 degrees of x. Beyond it cos(x) is nearly 0, and it scales both
  // arguments of each arctangent below, which would leave mostly rounding noise.
  if (std::fabs(sx) < 0.9999f) {
    // These entries are sin(y)cos(x) and cos(y)cos(x); cos(x) is positive here, so it cancels out.
    // The next line does the same for z.
    ey = atan2Of(r.at(0, 2), r.at(2, 2));
    ez = atan2Of(r.at(1, 0), r.at(1, 1));
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    ey = atan2Of(-r.at(2, 0), r.at(0, 0));
    // With z at 0 the matrix's first column is (cos y, 0, -sin y), which is where y was read from.
    ez = 0.0f;
  }
  // Brings an angle into 0 up to but not including 360: -30 becomes 330.
  auto wrap = [](float radians) {
    float d = std::fmod(radians * kRadToDeg, 360.0f);
    if (d < 0.0f) {
      d += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which must come out as 0.
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as the full product q v q*, with two cross products. For 90 degrees about
// y and v = (0, 0, 1), t is about (1.414, 0, 0), `t * w` adds (1, 0, 0) and the last term takes
// away v, leaving (1, 0, 0).
Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

// Scales, then rotates, then translates: each scale factor multiplies a whole column of the
// rotation. The bottom row is left as a new `Mat4` has it.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r.at(1, 0) = (2 * (xy + wz)) * s.x;
  r.at(2, 0) = (2 * (xz - wy)) * s.x;
  r.at(0, 1) = (2 * (xy - wz)) * s.y;
  r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r.at(2, 1) = (2 * (yz + wx)) * s.y;
  r.at(0, 2) = (2 * (xz + wy)) * s.z;
  r.at(1, 2) = (2 * (yz - wx)) * s.z;
  r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

// Looks along +z and maps depth to -1 at `near` and 1 at `far`: with 1 and 3 the entries are 2 and
// -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. `near` and `far` must differ and `aspect` must
// not be 0.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float near, float far) {
  Mat4 p;
  float f = 1.0f / tanOf(fovYDegrees * kDegToRad * 0.5f);
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  p.at(2, 2) = (far + near) / (far - near);
  p.at(2, 3) = -2.0f * far * near / (far - near);
  // Puts the view depth into w, so that the divide in `transformPoint` shrinks what is far away.
  p.at(3, 2) = 1.0f;
  p.at(3, 3) = 0.0f;
  return p;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += a.at(row, k) * b.at(k, col);
      }
      r.at(row, col) = sum;
    }
  }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // A w of 1 needs no divide, and for a w of 0 the undivided coordinates are returned.
  if (w != 1.0f && w != 0.0f) {
    return {x / w, y / w, z / w};
  }
  return {x, y, z};
}

// Leaves out translation and the divide by w, as suits directions and offsets.
Vec3 Mat4::transformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Transposed cofactors divided by the determinant. The flat indices work for row-wise and
// column-wise storage alike, since the inverse of a transpose is the transpose of the inverse.
Mat4 Mat4::inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the four cofactors that belong to `a[0]` to `a[3]`.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A matrix that flattens space, such as one with a scale of 0 on an axis, has no inverse; the
  // caller gets the identity instead of infinities.
  if (det == 0.0f) {
    return identity();
  }
  Mat4 r;
  for (int i = 0; i < 16; ++i) {
    r.m[i] = inv[i] / det;
  }
  return r;
}

}  // namespace engine
