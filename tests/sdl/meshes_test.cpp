/*
 * Checks the vertex order of the primitive meshes: the cross product of two edges gives each
 * triangle's normal, which must point away from a point inside a solid shape, or along a fixed
 * direction for a flat one.
 */
#include "platform/sdl/meshes.h"

#include <gtest/gtest.h>

namespace {

using engine::MeshShape;
using engine::Vec3;

TEST(Meshes, EveryTriangleFacesOutOfItsShape) {
  struct Case {
    MeshShape shape;
    const char* name;
    // Also sets the axis: 1.0 lets the capsule's reach from -0.5 to 0.5, while 0.5 shrinks it to
    // the origin.
    float halfHeight;
  };
  const Case cases[] = {
      {MeshShape::Cube, "cube", 0.5f},
      {MeshShape::Sphere, "sphere", 0.5f},
      {MeshShape::Cylinder, "cylinder", 1.0f},
      {MeshShape::Capsule, "capsule", 1.0f},
  };
  for (const Case& c : cases) {
    const auto& triangles = platform::primitiveMesh(c.shape).triangles;
    ASSERT_FALSE(triangles.empty()) << c.name;
    for (const auto& t : triangles) {
      Vec3 normal = engine::cross(t.b - t.a, t.c - t.a);
      Vec3 centre = (t.a + t.b + t.c) / 3.0f;
      // Outward from the nearest point of the shape's axis: back-face culling and the
      // light depend on it.
      Vec3 axis{0.0f, std::clamp(centre.y, -c.halfHeight + 0.5f, c.halfHeight - 0.5f), 0.0f};
      // Both are convex around the origin, so the origin serves for sides and caps alike.
      if (c.shape == MeshShape::Cube || c.shape == MeshShape::Cylinder) {
        axis = {};
      }
      EXPECT_GT(engine::dot(normal, centre - axis), 0.0f) << c.name;
      EXPECT_LE(std::fabs(centre.y), c.halfHeight + 1e-5f) << c.name;
    }
  }
  // Six faces of two triangles each.
  EXPECT_EQ(platform::primitiveMesh(MeshShape::Cube).triangles.size(), 12u);
}

TEST(Meshes, PlaneFacesUpAndQuadFacesBack) {
  struct Case {
    MeshShape shape;
    Vec3 facing;
  };
  for (const Case& c : {Case{MeshShape::Plane, {0, 1, 0}}, Case{MeshShape::Quad, {0, 0, -1}}}) {
    const auto& triangles = platform::primitiveMesh(c.shape).triangles;
    ASSERT_EQ(triangles.size(), 2u);
    for (const auto& t : triangles) {
      // Only the sign counts, so the normal need not be unit length.
      EXPECT_GT(engine::dot(engine::cross(t.b - t.a, t.c - t.a), c.facing), 0.0f);
    }
  }
}

}  // namespace
