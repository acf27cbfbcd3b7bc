#include "platform/sdl/meshes.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

using engine::Vec3;

constexpr int kSegments = 20;
constexpr int kRings = 12;

// Adds a triangle, turning it so that it faces along `outward`.
void add(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  if (engine::dot(engine::cross(b - a, c - a), outward) < 0.0f) {
    std::swap(b, c);
  }
  mesh.triangles.push_back({a, b, c});
}

void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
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
        return Vec3{p[0], p[1], p[2]};
      };
      std::array<float, 3> n{};
      n[axis] = side;
      addQuad(mesh, point(-0.5f, -0.5f), point(0.5f, -0.5f), point(0.5f, 0.5f), point(-0.5f, 0.5f),
              {n[0], n[1], n[2]});
    }
  }
  return mesh;
}

Vec3 ring(float radius, float y, int segment) {
  float angle = 2.0f * engine::kPi * static_cast<float>(segment) / kSegments;
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

Mesh sphereLike(float radius, float halfStraight) {
  std::vector<std::array<float, 2>> profile;
  for (int i = 0; i <= kRings; ++i) {
    float t = static_cast<float>(i) / kRings;
    float angle = -engine::kPi / 2.0f + engine::kPi * t;
    float y = radius * std::sin(angle);
    float r = i == 0 || i == kRings ? 0.0f : radius * std::cos(angle);
    y += angle < 0.0f ? -halfStraight : halfStraight;
    if (halfStraight > 0.0f && i == kRings / 2) {
      profile.push_back({radius, -halfStraight});
      profile.push_back({radius, halfStraight});
      continue;
    }
    profile.push_back({r, y});
  }
  Mesh mesh;
  // The caps and bands of a sphere are convex; their outward side is away from the centre
  // of the cap each lies on.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    auto [r0, y0] = profile[i];
    auto [r1, y1] = profile[i + 1];
    for (int s = 0; s < kSegments; ++s) {
      Vec3 a = ring(r0, y0, s);
      Vec3 b = ring(r0, y0, s + 1);
      Vec3 c = ring(r1, y1, s + 1);
      Vec3 d = ring(r1, y1, s);
      Vec3 middle = (a + b + c + d) * 0.25f;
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
    Vec3 a = ring(0.5f, -1.0f, s);
    Vec3 b = ring(0.5f, -1.0f, s + 1);
    Vec3 c = ring(0.5f, 1.0f, s + 1);
    Vec3 d = ring(0.5f, 1.0f, s);
    Vec3 middle = (a + b + c + d) * 0.25f;
    addQuad(mesh, a, b, c, d, {middle.x, 0.0f, middle.z});
    add(mesh, {0.0f, 1.0f, 0.0f}, d, c, {0.0f, 1.0f, 0.0f});
    add(mesh, {0.0f, -1.0f, 0.0f}, a, b, {0.0f, -1.0f, 0.0f});
  }
  return mesh;
}

Mesh plane() {
  Mesh mesh;
  addQuad(mesh, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f},
          {0.0f, 1.0f, 0.0f});
  return mesh;
}

Mesh quad() {
  Mesh mesh;
  addQuad(mesh, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
          {0.0f, 0.0f, -1.0f});
  return mesh;
}

}  // namespace

const Mesh& primitiveMesh(engine::MeshShape shape) {
  static const std::array<Mesh, 6> kMeshes = {
      cube(), sphereLike(0.5f, 0.0f), cylinder(), sphereLike(0.5f, 0.5f), plane(), quad()};
  return kMeshes[static_cast<size_t>(shape)];
}

}  // namespace platform
