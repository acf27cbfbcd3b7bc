/*
 * Checks the translucent solids and text labels that are drawn over colliders for debugging. The
 * tests attach a ColliderVisualizer next to a collider, call Initialize with a colour type, a text
 * and a font size, and then compare the solid's transform and the label's place with the
 * collider's own numbers. Solids hang under the object they outline, while the labels share one
 * canvas for the whole world. The last test covers ColVisual, which decides from a debug mode and
 * a view number whether to draw and in which colour.
 */
#include "game/debug/collider_visualizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using game::ColliderVisualizer;
using Type = ColliderVisualizer::VisualizerColorType;

// The world is built from references to the three services, so they are declared before it:
// members are created in this order and destroyed in reverse.
struct OutlineWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  OutlineWorld() {
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    // Labels are placed by projecting the solid through the main camera, so the world needs one
    // before an outline is initialized.
    camera.main = true;
    camera.gameObject().transform().setLocalPosition({0, 0, -10});
  }

  // The collider is handed back through the reference so that a test can set its size before
  // calling Initialize, which is when the solid is fitted.
  template <class C>
  ColliderVisualizer& outlined(C*& collider, engine::Vec3 position = {}) {
    engine::GameObject& object = world.createObject("Event");
    object.transform().setLocalPosition(position);
    collider = &object.addComponent<C>();
    return object.addComponent<ColliderVisualizer>();
  }
};

TEST(ColliderOutline, ColoursAreTranslucentAndThreeTypesShareYellow) {
  const auto& table = ColliderVisualizer::VisualizerColorDictionary();
  EXPECT_EQ(table.size(), 6u);
  for (const auto& [type, colour] : table) {
    // The same low alpha, about 0.2, applies to all entries, so the scene stays visible through
    // the solids.
    EXPECT_FLOAT_EQ(colour.a, 50.0f / 255.0f) << static_cast<int>(type);
  }
  EXPECT_EQ(table.at(Type::Blue), (engine::Color{0, 0, 1, 50.0f / 255.0f}));
  EXPECT_EQ(table.at(Type::yellow), table.at(Type::purple));
  EXPECT_EQ(table.at(Type::yellow), table.at(Type::maroon));
  EXPECT_EQ(ColliderVisualizer::VisualizerColorTypeComparer{}(Type::maroon), 5u);
}

TEST(ColliderOutline, SolidsFitTheirColliderAndTakeNoTaps) {
  OutlineWorld t;
  engine::BoxCollider* box;
  ColliderVisualizer& outline = t.outlined(box, {2, 0, 0});
  box->center = {0, 1, 0};
  box->size = {2, 3, 4};
  outline.Initialize(Type::Green, "drawer", 36);
  engine::GameObject* solid = outline.visualizer();
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->parent(), &outline.gameObject());
  // The solid is a child of the event object, so it takes the box's centre and size as they are.
  // With the object at x = 2, its centre lies at (2, 1, 0) in the world.
  EXPECT_EQ(solid->transform().localPosition(), (engine::Vec3{0, 1, 0}));
  EXPECT_EQ(solid->transform().localScale(), (engine::Vec3{2, 3, 4}));
  auto* renderer = solid->getComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->shape, engine::MeshShape::Cube);
  EXPECT_EQ(renderer->color(), ColliderVisualizer::VisualizerColorDictionary().at(Type::Green));
  EXPECT_TRUE(renderer->unlit);
  EXPECT_EQ(solid->getComponent<engine::Collider>(), nullptr);
  t.world.step(1.0 / 60.0);
  engine::RaycastHit hit;
  // The ray runs along z through the centre shared by the box and the solid. The solid has no
  // collider of its own, so the box behind the drawing must be what is hit.
  ASSERT_TRUE(engine::raycast(t.world, {{2, 1, -5}, {0, 0, 1}}, 100.0f, hit));
  EXPECT_EQ(hit.collider, box) << "taps still reach the event object";

  ASSERT_NE(outline.label(), nullptr);
  EXPECT_EQ(outline.label()->text, "drawer");
  EXPECT_EQ(outline.label()->fontSize, 36);
  EXPECT_EQ(outline.label()->gameObject().parent()->name(), "ColliderVisualizerCanvas");
  // The label stands where the camera sees the solid.
  engine::Vec3 seen =
      engine::Camera::mainCamera(t.world)->worldToScreenPoint(solid->transform().position());
  engine::Vec3 label = outline.label()->gameObject().transform().position();
  EXPECT_NEAR(label.x, seen.x, 0.01f);
  EXPECT_NEAR(label.y, seen.y, 0.01f);
}

TEST(ColliderOutline, CapsuleOnTheXAxisLiesAlongX) {
  OutlineWorld t;
  engine::CapsuleCollider* capsule;
  ColliderVisualizer& outline = t.outlined(capsule);
  capsule->direction = 0;
  capsule->height = 3.0f;
  capsule->radius = 0.25f;
  outline.Initialize(Type::Red, "", 36);
  ASSERT_NE(outline.visualizer(), nullptr);
  engine::Mat4 m = outline.visualizer()->transform().localToWorld();
  // The capsule primitive is 2 units tall along its own y: its length is height / 2 × 2.
  engine::Vec3 along = m.transformVector({0, 2, 0});
  // The sign is ignored because the capsule may be turned either way round to lie along x; both
  // look the same.
  EXPECT_NEAR(std::fabs(along.x), 3.0f, 1e-5f);
  EXPECT_NEAR(along.y, 0.0f, 1e-5f);
  // Across its length the primitive is 1 unit wide, so it is scaled by the diameter: 2 × 0.25 =
  // 0.5.
  EXPECT_NEAR(engine::length(m.transformVector({1, 0, 0})), 0.5f, 1e-5f);
}

TEST(ColliderOutline, NothingIsDrawnForOtherCollidersOrABadAxis) {
  OutlineWorld t;
  engine::MeshCollider* mesh;
  ColliderVisualizer& meshOutline = t.outlined(mesh);
  meshOutline.Initialize(Type::Red, "", 36);
  // A mesh collider has no matching primitive, so Initialize leaves both the solid and the label
  // unset.
  EXPECT_EQ(meshOutline.visualizer(), nullptr);
  EXPECT_EQ(meshOutline.label(), nullptr);

  engine::GameObject& bare = t.world.createObject("Bare");
  ColliderVisualizer& none = bare.addComponent<ColliderVisualizer>();
  none.Initialize(Type::Red, "", 36);
  EXPECT_EQ(none.visualizer(), nullptr);

  engine::CapsuleCollider* capsule;
  ColliderVisualizer& odd = t.outlined(capsule);
  // Not a valid axis, so the capsule cannot be oriented. Besides drawing nothing, this case has to
  // leave a message that names the bad value.
  capsule->direction = 5;
  odd.Initialize(Type::Red, "", 36);
  EXPECT_EQ(odd.visualizer(), nullptr);
  EXPECT_EQ(odd.label(), nullptr);
  EXPECT_TRUE(t.world.diagnostics().contains("capsule axis 5"));
  t.world.step(1.0 / 60.0);
  EXPECT_EQ(t.world.findObject("Event/ColliderVisualizer"), nullptr) << "the solid is removed";
}

TEST(ColliderOutline, RemovingTheVisualizerRemovesItsSolidAndLabel) {
  OutlineWorld t;
  engine::SphereCollider* sphere;
  ColliderVisualizer& first = t.outlined(sphere);
  first.Initialize(Type::Blue, "a", 20);
  engine::SphereCollider* other;
  ColliderVisualizer& second = t.outlined(other);
  second.Initialize(Type::Blue, "b", 20);
  EXPECT_EQ(first.label()->gameObject().parent(), second.label()->gameObject().parent())
      << "one shared canvas";
  // References are taken before the destruction, because the accessors of the destroyed component
  // can no longer be asked afterwards.
  engine::Ref<engine::GameObject> label(&first.label()->gameObject());
  engine::Ref<engine::GameObject> solid(first.visualizer());
  // Only the component is destroyed and its event object stays, so the solid and the label have to
  // be removed by the component itself.
  t.world.destroy(first);
  t.world.step(1.0 / 60.0);
  EXPECT_FALSE(label);
  EXPECT_FALSE(solid);
  // The canvas must outlive the first outline, since the second one still has its label there.
  EXPECT_NE(second.label(), nullptr);

  t.world.destroy(*t.world.findObject("ColliderVisualizerCanvas"));
  t.world.step(1.0 / 60.0);
  // The canvas is looked up on demand; a stale pointer to the destroyed one must not be handed out
  // again.
  engine::GameObject& fresh = ColliderVisualizer::ColliderVisualizerCanvas(t.world);
  EXPECT_FALSE(fresh.isDestroyed()) << "made again once the earlier one is gone";
}

}  // namespace

#include "game/debug/col_visual.h"
#include "game/events/event_sprite_common.h"

namespace {

TEST(ColliderOutline, TheSwitchDrawsOnlyInDebugModeOneInTheColourOfTheView) {
  struct Case {
    int mode;
    int mapOrPerson;
    bool drawn;
    Type colour;
  };
  // Views 1 and 2 have colours of their own, 3 to 5 share yellow, and any other number, such as 0
  // or 9, falls back to red. The colour is not compared in the rows that draw nothing.
  const Case cases[] = {
      {0, 1, false, Type::Red},   {2, 1, false, Type::Red},   {1, 1, true, Type::Blue},
      {1, 2, true, Type::Green},  {1, 3, true, Type::yellow}, {1, 4, true, Type::yellow},
      {1, 5, true, Type::yellow}, {1, 0, true, Type::Red},    {1, 9, true, Type::Red},
  };
  for (const Case& c : cases) {
    OutlineWorld t;
    engine::GameObject& object = t.world.createObject("Event");
    object.addComponent<engine::BoxCollider>();
    object.addComponent<game::EventSpriteCommon>().mapOrPerson = c.mapOrPerson;
    auto& toggle = object.addComponent<game::ColVisual>();
    // Set before the first step, because the switch acts on the mode when the world first runs it.
    toggle.MY_DEBUG_MODE = c.mode;
    t.world.step(1.0 / 60.0);
    auto* outline = object.getComponent<ColliderVisualizer>();
    // In any mode but 1 the switch turns itself off, so it costs nothing in later frames.
    EXPECT_EQ(toggle.enabled(), c.mode == 1) << "mode " << c.mode;
    // A missing visualizer and one without a solid both count as not drawn. The assertion also
    // guards the pointer used below.
    ASSERT_EQ(outline != nullptr && outline->visualizer() != nullptr, c.drawn)
        << "mode " << c.mode << " view " << c.mapOrPerson;
    if (c.drawn) {
      // Colours are compared, not types: yellow, purple and maroon have the same colour, so this
      // cannot tell which of them was chosen.
      EXPECT_EQ(outline->visualizer()->getComponent<engine::MeshRenderer>()->color(),
                ColliderVisualizer::VisualizerColorDictionary().at(c.colour))
          << "view " << c.mapOrPerson;
    }
  }
}

}  // namespace
