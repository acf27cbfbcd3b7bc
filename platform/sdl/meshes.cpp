/*
 * Builds the six primitive shapes as triangle lists and hands them out by shape. The builders
 * compute corners and pass them with an outward direction to `add`, which settles the winding, so
 * a builder may list its corners in either turning sense. The round shapes take theirs from `ring`
 * and join neighbouring rings into bands. `primitiveMesh` builds the whole set on its first call
 * and afterwards only indexes it.
 */
#include "platform/sdl/meshes.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kSegments = 20;
// Must stay even: `sphereLike` takes ring kRings / 2 as the equator, where the angle is 0.
constexpr int kRings = 12;

// A corner of a triangle: where it is and where it samples the texture.
struct Corner {
  Vec3 p;
  Vec2 uv;
};

// Adds a triangle, turning it so that it faces along `outward`.
void add(Mesh& mesh, Corner a, Corner b, Corner c, Vec3 outward) {
  // Only the sign counts, so `outward` needs no unit length. The plane's first triangle gives (0,
  // -100, 0) against (0, 1, 0), so b and c trade places, texture points included.
  if (engine::dot(engine::cross(b.p - a.p, c.p - a.p), outward) < 0.0f) {
    std::swap(b, c);
  }
  mesh.triangles.push_back({a.p, b.p, c.p, a.uv, b.uv, c.uv});
}

// The corners must go round the outline in order, because the quad is split along a-c.
void addQuad(Mesh& mesh, Corner a, Corner b, Corner c, Corner d, Vec3 outward) {
  add(mesh, a, b, c, outward);
  add(mesh, a, c, d, outward);
}

Mesh cube() {
  Mesh mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      auto point = [&](float u, float v) {
        std::array<float, 3> p{};
        p[axis] = side;
        p[(axis + 1) % 3] = u;
        p[(axis + 2) % 3] = v;
        return Corner{{p[0], p[1], p[2]}, {u + 0.5f, v + 0.5f}};
      };
      std::array<float, 3> n{};
      n[axis] = side;
      addQuad(mesh, point(-0.5f, -0.5f), point(0.5f, -0.5f), point(0.5f, 0.5f), point(-0.5f, 0.5f),
              {n[0], n[1], n[2]});
    }
  }
  return mesh;
}

// A point of a ring about y, its texture wrapped once around (u) and up the height (v).
Corner ring(float radius, float y, int segment, float bottom, float height) {
  // Segment kSegments lands on segment 0 again but with u = 1, so the last quad does not run the
  // texture backwards across the whole image.
  float angle = 2.0f * engine::kPi * static_cast<float>(segment) / kSegments;
  return {{radius * std::cos(angle), y, radius * std::sin(angle)},
          {static_cast<float>(segment) / kSegments, (y - bottom) / height}};
}

Mesh sphereLike(float radius, float halfStraight) {
  std::vector<std::array<float, 2>> profile;
  for (int i = 0; i <= kRings; ++i) {
    float t = static_cast<float>(i) / kRings;
    float angle = -engine::kPi / 2.0f + engine::kPi * t;
    float y = radius * std::sin(angle);
    // The cosine of a rounded pi / 2 is not exactly 0; the r0 and r1 tests below need an exact 0
    // to leave out triangles with two equal corners.
    float r = i == 0 || i == kRings ? 0.0f : radius * std::cos(angle);
    y += angle < 0.0f ? -halfStraight : halfStraight;
    // A capsule's equator becomes two points, and the band between them is its straight side: 14
    // points and 13 bands, where a sphere has 13 and 12.
    if (halfStraight > 0.0f && i == kRings / 2) {
      profile.push_back({radius, -halfStraight});
      profile.push_back({radius, halfStraight});
      continue;
    }
    profile.push_back({r, y});
  }
  Mesh mesh;
  const float bottom = -radius - halfStraight;
  const float height = 2.0f * (radius + halfStraight);
  // The caps and bands of a sphere are convex; their outward side is away from the centre
  // of the cap each lies on.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    auto [r0, y0] = profile[i];
    auto [r1, y1] = profile[i + 1];
    for (int s = 0; s < kSegments; ++s) {
      Corner a = ring(r0, y0, s, bottom, height);
      Corner b = ring(r0, y0, s + 1, bottom, height);
      Corner c = ring(r1, y1, s + 1, bottom, height);
      Corner d = ring(r1, y1, s, bottom, height);
      Vec3 middle = (a.p + b.p + c.p + d.p) * 0.25f;
      // Clamped to the straight part, so the side wall of a capsule gets a horizontal outward
      // direction.
      float centreY = middle.y > halfStraight    ? halfStraight
                      : middle.y < -halfStraight ? -halfStraight
                                                 : middle.y;
      Vec3 outward = middle - Vec3{0.0f, centreY, 0.0f};
      if (r0 > 0.0f) {
        add(mesh, a, b, c, outward);
      }
      if (r1 > 0.0f) {
        add(mesh, a, c, d, outward);
      }
    }
  }
  return mesh;
}

Mesh cylinder() {
  Mesh mesh;
  for (int s = 0; s < kSegments; ++s) {
    Corner a = ring(0.5f, -1.0f, s, -1.0f, 2.0f);
    Corner b = ring(0.5f, -1.0f, s + 1, -1.0f, 2.0f);
    Corner c = ring(0.5f, 1.0f, s + 1, -1.0f, 2.0f);
    Corner d = ring(0.5f, 1.0f, s, -1.0f, 2.0f);
    Vec3 middle = (a.p + b.p + c.p + d.p) * 0.25f;
    addQuad(mesh, a, b, c, d, {middle.x, 0.0f, middle.z});
    // The caps take the texture from above: x and z across the image.
    auto cap = [](Corner k) { return Corner{k.p, {k.p.x + 0.5f, k.p.z + 0.5f}}; };
    add(mesh, {{0.0f, 1.0f, 0.0f}, {0.5f, 0.5f}}, cap(d), cap(c), {0.0f, 1.0f, 0.0f});
    add(mesh, {{0.0f, -1.0f, 0.0f}, {0.5f, 0.5f}}, cap(a), cap(b), {0.0f, -1.0f, 0.0f});
  }
  return mesh;
}

Mesh plane() {
  Mesh mesh;
  addQuad(mesh, {{-5.0f, 0.0f, -5.0f}, {0, 0}}, {{5.0f, 0.0f, -5.0f}, {1, 0}},
          {{5.0f, 0.0f, 5.0f}, {1, 1}}, {{-5.0f, 0.0f, 5.0f}, {0, 1}}, {0.0f, 1.0f, 0.0f});
  return mesh;
}

Mesh quad() {
  Mesh mesh;
  addQuad(mesh, {{-0.5f, -0.5f, 0.0f}, {0, 0}}, {{0.5f, -0.5f, 0.0f}, {1, 0}},
          {{0.5f, 0.5f, 0.0f}, {1, 1}}, {{-0.5f, 0.5f, 0.0f}, {0, 1}}, {0.0f, 0.0f, -1.0f});
  return mesh;
}

}  // namespace

const Mesh& primitiveMesh(engine::MeshShape shape) {
  // The order must match the values of `engine::MeshShape`, and `shape` must lie in 0 to 5.
  static const std::array<Mesh, 6> kMeshes = {
      cube(), sphereLike(0.5f, 0.0f), cylinder(), sphereLike(0.5f, 0.5f), plane(), quad()};
  return kMeshes[static_cast<size_t>(shape)];
}

}  // namespace platform
