#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace platform {

/// One triangle of a mesh, wound so that cross(b - a, c - a) points out of the shape, with
/// the texture coordinates of its corners (0..1, v from the bottom of the image up).
struct MeshTriangle {
  engine::Vec3 a;
  engine::Vec3 b;
  engine::Vec3 c;
  engine::Vec2 uvA;
  engine::Vec2 uvB;
  engine::Vec2 uvC;
};

/// A primitive shape as triangles, in the object's own units.
struct Mesh {
  std::vector<MeshTriangle> triangles;
};

/// The mesh of a primitive shape, built on first use and shared for the life of the process
/// (it never changes). Sizes are those `engine::MeshShape` gives: a unit cube, sphere,
/// cylinder (height 2, radius 0.5) and capsule (height 2, radius 0.5), a 10 × 10 plane facing
/// up and a unit quad facing -z.
const Mesh& primitiveMesh(engine::MeshShape shape);

}  // namespace platform
