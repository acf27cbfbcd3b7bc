/*
 * Checks camera projection, ray casts against the collider shapes, and taps that start from a
 * pointer press. A shared world sets up a main camera and places colliders, each on an object that
 * also counts its taps. Shape tests cast rays straight into the world. The input test queues a
 * press and runs a frame, which finds what lies under the pointer, with the UI asked before the
 * colliders.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "tests/engine/test_world.h"

namespace {

using engine::Ray;
using engine::Vec2;
using engine::Vec3;

// Sits beside each collider made by the helper below, so a test can read how often that object was
// tapped.
struct TapCounter : engine::Component, engine::Tappable {
  int taps = 0;
  void onTap() override { ++taps; }
};

struct PhysicsWorld : enginetest::TestWorld {
  engine::Camera& camera;
  // The base is built before the reference member, so the world exists when the camera is created
  // in it.
  PhysicsWorld() : camera(world.createObject("Camera").addComponent<engine::Camera>()) {
    camera.main = true;
  }
  template <class C>
  C& collider(const char* name, Vec3 position) {
    engine::GameObject& object = world.createObject(name);
    object.transform().setLocalPosition(position);
    object.addComponent<TapCounter>();
    return object.addComponent<C>();
  }
  // Gives null for a miss, so a test can compare the result directly with the collider it expects.
  // Hits beyond 1000 units count as misses.
  engine::Collider* hitAlong(Ray ray) {
    engine::RaycastHit hit;
    return engine::raycast(world, ray, 1000.0f, hit) ? hit.collider : nullptr;
  }
};

// The tolerance is in screen pixels and allows for rounding on the way out and back.
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 0.05f);
  EXPECT_NEAR(a.y, b.y, 0.05f);
}

TEST(Camera, ScreenPointsAndRaysAgree) {
  PhysicsWorld t;
  t.camera.gameObject().transform().setLocalPosition({1, 2, -3});
  t.camera.gameObject().transform().setLocalEulerAngles({10, 20, 0});
  // The middle, two opposite corners and a point off centre of a 1080 x 1920 screen.
  const Vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1500}};
  for (Vec2 p : points) {
    Ray ray = t.camera.screenPointToRay(p);
    // Each point on the ray must project back to the pixel it came from, whatever the distance.
    // The camera is moved and turned so that a missing transform would show.
    Vec3 s = t.camera.worldToScreenPoint(ray.at(25.0f));
    expectNear({s.x, s.y}, p);
    EXPECT_GT(s.z, 0.0f);
  }
  Ray centre = t.camera.screenPointToRay({540, 960});
  Vec3 forward = t.camera.gameObject().transform().forward();
  // The dot product of two unit vectors reaches 1 only when they point the same way.
  EXPECT_NEAR(engine::dot(centre.direction, forward), 1.0f, 1e-5f);
  EXPECT_LT(t.camera.worldToScreenPoint(t.camera.gameObject().transform().position() - forward).z,
            0.0f)
      << "behind the camera";
}

TEST(Physics, TheNearestEnabledColliderOfAnActiveObjectIsHit) {
  PhysicsWorld t;
  auto& near = t.collider<engine::BoxCollider>("Near", {0, 0, 5});
  auto& far = t.collider<engine::BoxCollider>("Far", {0, 0, 8});
  // The larger box has its front face at 8 - 1.5 = 6.5, behind the near box's face at 5 - 0.5 =
  // 4.5. The cast limited to 6 further down stops short of it.
  far.size = {3, 3, 3};
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::raycast(t.world, ray, 100.0f, hit));
  EXPECT_EQ(hit.collider, &near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  // Disabling the component and deactivating the object are separate switches, and either one
  // takes a collider out of the cast.
  near.setEnabled(false);
  EXPECT_EQ(t.hitAlong(ray), &far);
  far.gameObject().setActive(false);
  EXPECT_EQ(t.hitAlong(ray), nullptr);
  far.gameObject().setActive(true);
  EXPECT_FALSE(engine::raycast(t.world, ray, 6.0f, hit)) << "beyond the maximum distance";
  EXPECT_EQ(t.hitAlong({{0, 0, 8}, {0, 0, 1}}), nullptr) << "a ray from inside does not hit";
}

TEST(Physics, ShapesFollowTheirObjectsPlacement) {
  PhysicsWorld t;
  auto& box = t.collider<engine::BoxCollider>("Box", {0, 0, 10});
  box.gameObject().transform().setLocalEulerAngles({0, 45, 0});
  box.gameObject().transform().setLocalScale({2, 1, 1});
  // The turn about y leaves a centre on the y axis in place and the y scale is 1, so the box spans
  // heights 2.5 to 3.5. A ray at height 0 passes below.
  box.center = {0, 3, 0};
  EXPECT_EQ(t.hitAlong({{0, 3, 0}, {0, 0, 1}}), &box);
  EXPECT_EQ(t.hitAlong({{0, 0, 0}, {0, 0, 1}}), nullptr) << "the centre is moved up";
  auto& sphere = t.collider<engine::SphereCollider>("Sphere", {20, 0, 10});
  sphere.gameObject().transform().setLocalScale({1, 4, 1});
  // Rays 1.8 and 2.2 from the centre bracket a radius of 2, which is 0.5 times the largest scale,
  // 4.
  EXPECT_EQ(t.hitAlong({{21.8f, 0, 0}, {0, 0, 1}}), &sphere)
      << "radius grows with the largest axis";
  EXPECT_EQ(t.hitAlong({{22.2f, 0, 0}, {0, 0, 1}}), nullptr);
}

TEST(Physics, CapsuleOnEachAxis) {
  struct Case {
    int axis;
    Vec3 origin;
    Vec3 direction;
    bool hit;
  };
  // A capsule of radius 0.5 and height 4 at (0, 0, 10): it reaches 2 along its axis.
  const Case cases[] = {
      {0, {1.8f, 0, 0}, {0, 0, 1}, true},     {0, {2.2f, 0, 0}, {0, 0, 1}, false},
      {0, {0, 1.8f, 0}, {0, 0, 1}, false},    {1, {0, 1.8f, 0}, {0, 0, 1}, true},
      {1, {0, 2.2f, 0}, {0, 0, 1}, false},    {1, {1.8f, 0, 0}, {0, 0, 1}, false},
      {1, {0.4f, 0, 0}, {0, 0, 1}, true},     {2, {-10, 0, 11.8f}, {1, 0, 0}, true},
      {2, {-10, 0, 12.2f}, {1, 0, 0}, false}, {2, {0, 0, 0}, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps the capsules of earlier rows out of the ray's way.
    PhysicsWorld t;
    auto& capsule = t.collider<engine::CapsuleCollider>("Capsule", {0, 0, 10});
    capsule.height = 4.0f;
    capsule.direction = c.axis;
    engine::RaycastHit hit;
    EXPECT_EQ(engine::raycast(t.world, {c.origin, c.direction}, 100.0f, hit), c.hit)
        << "axis " << c.axis << " from " << c.origin.x << "," << c.origin.y << "," << c.origin.z;
  }
  PhysicsWorld t;
  auto& odd = t.collider<engine::CapsuleCollider>("Odd", {0, 0, 10});
  // Only 0, 1 and 2 name an axis. A capsule with another direction is never hit, even by a ray
  // through its middle.
  odd.direction = 3;
  EXPECT_EQ(t.hitAlong({{0, 0, 0}, {0, 0, 1}}), nullptr);
  auto& object = t.world.createObject("Late");
  object.addComponent<engine::CapsuleCollider>().direction = 3;  // reported when it wakes
  // A component added to an inactive object does not wake yet. The direction is therefore already
  // -1 when setActive wakes it, and the report can name that axis.
  t.world.createObject("Wrong").setActive(false);
  engine::GameObject& inactive = *t.world.findObject("Wrong");
  inactive.addComponent<engine::CapsuleCollider>().direction = -1;
  inactive.setActive(true);
  EXPECT_TRUE(t.world.diagnostics().contains("axis -1"));
  EXPECT_EQ(t.hitAlong({{0, 0, 0}, {0, 0, 1}}), nullptr);
}

TEST(Physics, MeshCollidersTakeNoPart) {
  PhysicsWorld t;
  t.collider<engine::MeshCollider>("Mesh", {0, 0, 5});
  EXPECT_EQ(t.hitAlong({{0, 0, 0}, {0, 0, 1}}), nullptr);
}

TEST(Input, APressTapsTheNearestColliderUnlessTheUITakesIt) {
  PhysicsWorld t;
  auto& box = t.collider<engine::BoxCollider>("Box", {0, 0, 10});
  auto& behind = t.collider<engine::BoxCollider>("Behind", {0, 0, 20});
  TapCounter& front = *box.gameObject().getComponent<TapCounter>();
  // The camera stands at the origin looking along z, so the middle of the screen points at both
  // boxes. The press takes effect in the next frame.
  t.world.input().press({540, 960});
  t.frames(1);
  EXPECT_EQ(front.taps, 1);
  EXPECT_EQ(behind.gameObject().getComponent<TapCounter>()->taps, 0);
  EXPECT_TRUE(t.world.input().pointerDown());
  t.world.input().release({540, 960});
  t.frames(1);
  EXPECT_FALSE(t.world.input().pointerDown());
  EXPECT_TRUE(t.world.input().pointerUp());
  EXPECT_EQ(front.taps, 1) << "taps come on the press only";

  // A full-screen image over everything takes the press.
  engine::GameObject& canvas = t.world.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& cover = t.world.createObject("Cover", &canvas);
  cover.addComponent<engine::Image>();
  // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so it
  // covers the pressed point.
  cover.transform().rect()->anchorMin = {0, 0};
  cover.transform().rect()->anchorMax = {1, 1};
  cover.transform().rect()->sizeDelta = {0, 0};
  t.world.input().press({540, 960});
  t.frames(1);
  EXPECT_EQ(front.taps, 1);
  // The image stays where it is and only stops taking presses. The next press counts although no
  // release came between.
  cover.getComponent<engine::Image>()->raycastTarget = false;
  t.world.input().press({540, 960});
  t.frames(1);
  EXPECT_EQ(front.taps, 2) << "an image that is no raycast target lets the press through";
}

}  // namespace
