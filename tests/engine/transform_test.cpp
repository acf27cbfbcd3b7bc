/*
 * Checks rotations, matrices and parenting by comparing points and directions with values worked
 * out by hand. The parenting test builds objects in a TestWorld and reads both their local and
 * their world placement after each change.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "tests/engine/test_world.h"

namespace {

using engine::Quat;
using engine::Vec3;

void expectNear(Vec3 a, Vec3 b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Transform, EulerAnglesTurnAboutZThenXThenY) {
  // 90° about y turns +z to +x; 90° about x turns +z to -y; z first, then x, then y.
  expectNear(Quat::fromEuler({0, 90, 0}).rotate({0, 0, 1}), {1, 0, 0});
  expectNear(Quat::fromEuler({90, 0, 0}).rotate({0, 0, 1}), {0, -1, 0});
  expectNear(Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0});
  // The turn about x leaves +x alone, then the turn about y takes it to -z.
  expectNear(Quat::fromEuler({90, 90, 0}).rotate({1, 0, 0}), {0, 0, -1});
  // Shows the order: z first takes +x to +y, which y then leaves alone. With y first the result
  // would be -z.
  expectNear(Quat::fromEuler({0, 90, 90}).rotate({1, 0, 0}), {0, 1, 0});
  const Vec3 angles[] = {{10, 20, 30}, {350, 5, 270}, {45, 180, 0}, {0, 0, 0}};
  for (Vec3 a : angles) {
    // Compares what the rotations do, not the angles, since different angles can describe the same
    // rotation, such as 350 and -10.
    Quat back = Quat::fromEuler(Quat::fromEuler(a).toEuler());
    expectNear(back.rotate({1, 2, 3}), Quat::fromEuler(a).rotate({1, 2, 3}), "round trip");
  }
}

TEST(Transform, MatricesInvertAndCompose) {
  engine::Mat4 m = engine::Mat4::trs({1, 2, 3}, Quat::fromEuler({30, 60, 10}), {2, 3, 4});
  Vec3 p{0.5f, -1.0f, 7.0f};
  expectNear(m.inverse().transformPoint(m.transformPoint(p)), p);
  expectNear((m * m.inverse()).transformPoint(p), p);
}

TEST(Transform, ParentingWithAndWithoutKeepingWorldPlacement) {
  enginetest::TestWorld t;
  engine::GameObject& parent = t.world.createObject("P");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});

  engine::GameObject& kept = t.world.createObject("Kept");
  kept.transform().setLocalPosition({1, 2, 3});
  kept.setParent(&parent, true);
  expectNear(kept.transform().position(), {1, 2, 3}, "stays where it was");
  // World scale 1 under a parent scaled by 2, so the local scale has become 0.5.
  expectNear(kept.transform().lossyScale(), {1, 1, 1});
  expectNear(kept.transform().forward(), {0, 0, 1});

  engine::GameObject& moved = t.world.createObject("Moved");
  moved.transform().setLocalPosition({0, 0, 1});
  moved.setParent(&parent);
  expectNear(moved.transform().localPosition(), {0, 0, 1}, "local values kept");
  // The parent's scale makes (0, 0, 1) into (0, 0, 2), its turn makes that (2, 0, 0), and its
  // position adds 10.
  expectNear(moved.transform().position(), {12, 0, 0}, "moves with the parent");
  expectNear(moved.transform().forward(), {1, 0, 0});

  moved.setParent(nullptr, true);
  expectNear(moved.transform().position(), {12, 0, 0});
  // Without a parent, the local scale has to carry the 2 that came from the parent before.
  expectNear(moved.transform().localScale(), {2, 2, 2});

  moved.transform().setPosition({5, 5, 5});
  expectNear(moved.transform().position(), {5, 5, 5});
  kept.transform().setPosition({5, 5, 5});
  expectNear(kept.transform().position(), {5, 5, 5}, "set under a parent");
}

}  // namespace
