/*
 * Checks the UI from layout to clicks: scenes give canvases, rectangles and buttons, and raycasts
 * or input events are aimed at them by screen point. Pointer and key events are queued and take
 * effect in the next frame; a click then calls a handler on a Probe, whose log or value shows
 * which button fired. Screen points are pixels on a 1080 × 1920 screen with y pointing up, while
 * rectangles are in canvas units, which are two pixels wide in UiWorld and one pixel on a canvas
 * without a scaler.
 */
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/input.h"
#include "engine/key_shortcut.h"
#include "tests/engine/test_world.h"

namespace {

using engine::Vec2;
using Log = std::vector<std::string>;

struct LogHolder {
  // Kept in a base that UiWorld lists first, so it is destroyed after the world, whose probe still
  // writes "onDestroy" to it.
  Log log;
};

// A 1080 × 1920 screen with a canvas scaled against 540 × 960 (scale factor 2).
struct UiWorld : LogHolder, enginetest::TestWorld {
  UiWorld() {
    // "Under" and "Over" share the screen's centre, (540, 960). At two pixels a unit, Under covers
    // x 340..740 and Over x 440..640, so a press at the centre meets both. They call setValue with
    // 1 and 2, so the receiver's value tells which one was clicked.
    files.add("Scenes/Ui.json", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [
        {"type": "Canvas", "sortingOrder": 0},
        {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1}]},
      {"id": 2, "name": "Corner", "parent": 1,
       "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                "anchoredPosition": [-10, -15], "sizeDelta": [100, 50]},
       "components": [{"type": "Image", "color": "#FF000080"},
                      {"type": "Button", "onClick": [{"target": 3, "handler": "say", "arg": "corner"}]}]},
      {"id": 3, "name": "Receiver", "components": [{"type": "Probe", "name": "r"}]},
      {"id": 4, "name": "Under", "parent": 1,
       "rect": {"sizeDelta": [200, 200]},
       "components": [{"type": "Image"},
                      {"type": "Button", "onClick": [{"target": 3, "handler": "setValue", "arg": 1}]}]},
      {"id": 5, "name": "Over", "parent": 1,
       "rect": {"sizeDelta": [100, 100]},
       "components": [{"type": "Image"},
                      {"type": "Button", "onClick": [{"target": 3, "handler": "setValue", "arg": 2}]}]}
    ]})");
    // Has to come before the load, which fails on a component type it does not know.
    world.registry().add<enginetest::Probe>("Probe");
    EXPECT_TRUE(world.loadSceneNow("Ui"));
    // Set only after the load, so the receiver's awake and start are not in the log.
    receiver().log = &log;
  }
  // Requires the scene to be loaded: the object is looked up by name on each call and used without
  // a null check.
  enginetest::Probe& receiver() {
    return *world.findObject("Receiver")->getComponent<enginetest::Probe>();
  }
  // What the receiver heard, without its frame steps.
  Log heard() const {
    Log out;
    for (const std::string& entry : log) {
      // Matches "update" as well as "lateUpdate", whose U is a capital.
      if (entry.find("pdate") == std::string::npos) {
        out.push_back(entry);
      }
    }
    return out;
  }
  // The event is only queued by the input call; the frame that follows acts on it. A press and a
  // release made through these helpers therefore fall in separate frames.
  void press(Vec2 p) {
    world.input().press(p);
    frames(1);
  }
  void release(Vec2 p) {
    world.input().release(p);
    frames(1);
  }
};

TEST(Ui, RectanglesFollowAnchorsPivotAndScale) {
  UiWorld t;
  engine::GameObject& corner = *t.world.findObject("Canvas/Corner");
  // Canvas units are half-pixels: the corner's 100 × 50 box sits 10 and 15 units in from
  // the top-right corner, so it covers x 860..1060 and y 1790..1890 on the screen.
  Vec2 local;
  // The pivot, the box's top-right corner, is at pixel (1060, 1890). The point is 100 pixels left
  // of it and 50 below, which at scale 2 gives (-50, -25).
  ASSERT_TRUE(
      engine::screenPointToLocalPointInRectangle(corner.transform(), {960, 1840}, nullptr, local));
  EXPECT_NEAR(local.x, -50, 1e-3) << "from the pivot at the top-right";
  EXPECT_NEAR(local.y, -25, 1e-3);
  EXPECT_EQ(engine::raycastUI(t.world, {1000, 1800}), corner.getComponent<engine::Image>());
  // Ten pixels past the right edge at 1060; the next point is ten pixels below the bottom edge at
  // 1790.
  EXPECT_EQ(engine::raycastUI(t.world, {1070, 1800}), nullptr);
  EXPECT_EQ(engine::raycastUI(t.world, {1000, 1780}), nullptr);
  // The last two digits of "#FF000080" are the alpha, hexadecimal 80, which is 128 of 255.
  EXPECT_NEAR(corner.getComponent<engine::Image>()->color().a, 128.0f / 255.0f, 1e-6);
}

TEST(Ui, SettingALocalPositionMovesTheAnchoredPosition) {
  UiWorld t;
  engine::GameObject& corner = *t.world.findObject("Canvas/Corner");
  // Puts the box's pivot on the canvas centre, so the screen's middle, (540, 960), becomes the
  // local origin.
  corner.transform().setLocalPosition({0, 0, 0});
  Vec2 local;
  ASSERT_TRUE(
      engine::screenPointToLocalPointInRectangle(corner.transform(), {540, 960}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  // The anchored position is measured from the anchor, here the top-right corner. The canvas is
  // 540 × 960 units, so its centre lies 270 to the left of that corner and 480 below it.
  EXPECT_NEAR(corner.transform().rect()->anchoredPosition.x, -270, 1e-3);
  EXPECT_NEAR(corner.transform().rect()->anchoredPosition.y, -480, 1e-3);
}

TEST(Ui, ClicksFireOnReleaseOverTheSameButton) {
  struct Case {
    const char* what;
    Vec2 press;
    Vec2 release;
    bool interactable;
    Log expected;
  };
  // The point (540, 300) lies below all three buttons, so it serves as "elsewhere" for both the
  // press and the release.
  const Case cases[] = {
      {"press and release on it", {1000, 1840}, {1010, 1850}, true, {"r.say corner"}},
      {"released elsewhere", {1000, 1840}, {540, 300}, true, {}},
      {"pressed elsewhere", {540, 300}, {1000, 1840}, true, {}},
      {"not interactable", {1000, 1840}, {1000, 1840}, false, {}},
  };
  for (const Case& c : cases) {
    // A new world for each case, so no held button or log entry carries over from the case before.
    UiWorld t;
    t.world.findObject("Canvas/Corner")->getComponent<engine::Button>()->interactable =
        c.interactable;
    t.press(c.press);
    EXPECT_TRUE(t.heard().empty()) << c.what << ": nothing on the press";
    t.release(c.release);
    EXPECT_EQ(t.heard(), c.expected) << c.what;
  }
}

// A button looks pressed while the pointer that pressed it is down and over it; its own
// graphic is drawn darker, everything else keeps its colour, and nothing is clicked by the look.
TEST(Ui, AHeldButtonLooksPressedUntilReleasedOrLeft) {
  UiWorld t;
  engine::Input& input = t.world.input();
  const engine::Button* corner =
      t.world.findObject("Canvas/Corner")->getComponent<engine::Button>();
  const engine::Image& cornerImage =
      *t.world.findObject("Canvas/Corner")->getComponent<engine::Image>();
  const engine::Image& overImage =
      *t.world.findObject("Canvas/Over")->getComponent<engine::Image>();
  EXPECT_EQ(input.heldButton(), nullptr);

  t.press({1000, 1840});
  EXPECT_EQ(input.heldButton(), corner);
  // The look is returned as a colour, and the image is passed as const, so its own tint remains
  // the value to compare with.
  const engine::Color shown = engine::pressedLook(cornerImage, input);
  EXPECT_NEAR(shown.r, cornerImage.tint.r * engine::kPressedShade, 1e-6);
  EXPECT_NEAR(shown.a, cornerImage.tint.a, 1e-6) << "the alpha stays";
  EXPECT_NEAR(engine::pressedLook(overImage, input).r, overImage.tint.r, 1e-6);
  EXPECT_TRUE(t.heard().empty());

  // UiWorld has no helper for moves, so the event is queued directly and the frame is run by hand.
  input.queue({engine::PointerEvent::Kind::Move, {540, 300}});
  t.frames(1);
  EXPECT_EQ(input.heldButton(), nullptr) << "slid off";
  EXPECT_NEAR(engine::pressedLook(cornerImage, input).r, cornerImage.tint.r, 1e-6);
  // The press is remembered while the pointer is away: coming back makes the button look held
  // again, and the release below still clicks it.
  input.queue({engine::PointerEvent::Kind::Move, {1005, 1845}});
  t.frames(1);
  EXPECT_EQ(input.heldButton(), corner) << "back on";

  t.release({1005, 1845});
  EXPECT_EQ(input.heldButton(), nullptr);
  // A single entry, so neither sliding off nor coming back counted as a click.
  EXPECT_EQ(t.heard(), Log{"r.say corner"});

  // A button that cannot be clicked never looks pressed.
  t.world.findObject("Canvas/Corner")->getComponent<engine::Button>()->interactable = false;
  t.press({1000, 1840});
  EXPECT_EQ(input.heldButton(), nullptr);
  t.release({1000, 1840});
}

// A key clicks the button bound to it that can be seen and pressed: not a covered one, not one
// that cannot be clicked; a key nothing takes is left for the screen to answer.
TEST(Ui, KeysClickTheUncoveredButtonBoundToThem) {
  UiWorld t;
  engine::GameObject& corner = *t.world.findObject("Canvas/Corner");
  engine::GameObject& under = *t.world.findObject("Canvas/Under");
  // Corner answers Key::Back through `back`, and Under answers Key::Continue through `advance`.
  corner.addComponent<engine::KeyShortcut>().back = true;
  under.addComponent<engine::KeyShortcut>().advance = true;
  engine::Input& input = t.world.input();

  input.pressKey(engine::Key::Back);
  t.frames(1);
  EXPECT_EQ(t.heard(), Log{"r.say corner"});
  EXPECT_FALSE(input.keyUnanswered(engine::Key::Back));

  // "Under" lies beneath "Over" at its middle: Continue finds no control it may press.
  t.log.clear();
  input.pressKey(engine::Key::Continue);
  t.frames(1);
  EXPECT_TRUE(t.heard().empty());
  EXPECT_TRUE(input.keyUnanswered(engine::Key::Continue));
  // A frame without any key, after which the unanswered mark must be gone.
  t.frames(1);
  EXPECT_FALSE(input.keyUnanswered(engine::Key::Continue)) << "for the frame of the key only";

  // The same key on the same button as in the first step, but now the button refuses it, so the
  // key is reported as unanswered.
  corner.getComponent<engine::Button>()->interactable = false;
  input.pressKey(engine::Key::Back);
  t.frames(1);
  EXPECT_TRUE(t.heard().empty());
  EXPECT_TRUE(input.keyUnanswered(engine::Key::Back));

  // Covers all the keys pressed above, oldest first: records[0] is the Back that clicked Corner.
  // Its handlers name the path of the button's object, not that of the receiver.
  const std::vector<engine::InputRecord> records = input.takeRecords();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].kind, "key");
  EXPECT_EQ(records[0].path, "back");
  EXPECT_EQ(records[0].handlers, std::vector<std::string>{"Canvas/Corner"});
}

TEST(Ui, TheTopmostTargetTakesThePress) {
  UiWorld t;
  t.press({540, 960});
  t.release({540, 960});
  EXPECT_EQ(t.receiver().value, 2) << "the later sibling lies on top";
  // With its image no longer a target, Over lets the press through to Under, whose handler sets 1.
  t.world.findObject("Canvas/Over")->getComponent<engine::Image>()->raycastTarget = false;
  t.press({540, 960});
  t.release({540, 960});
  EXPECT_EQ(t.receiver().value, 1);

  // A canvas sorted higher lies over the first one.
  engine::GameObject& top = t.world.createObject("Top");
  top.addComponent<engine::Canvas>().sortingOrder = 5;
  engine::GameObject& blocker = t.world.createObject("Blocker", &top);
  // An image without a button still takes the press, so nothing beneath it is clicked.
  blocker.addComponent<engine::Image>();
  // Neither button sets 0, so finding 0 afterwards shows that no handler ran.
  t.receiver().value = 0;
  t.press({540, 960});
  t.release({540, 960});
  EXPECT_EQ(t.receiver().value, 0);
}

TEST(Ui, NestedCanvasesThatOverrideSortingAreHitInTheirOwnTurn) {
  // "Back" (order 0) holds a cover, then a panel with a nested canvas over it; the later
  // "Front" (order 5) covers a smaller square at the same centre.
  const char* scene = R"({"objects": [
    {"id": 1, "name": "Back", "components": [{"type": "Canvas", "sortingOrder": 0}]},
    {"id": 2, "name": "BackCover", "parent": 1, "rect": {"sizeDelta": [200, 200]},
     "components": [{"type": "Image"}]},
    {"id": 3, "name": "Panel", "parent": 1, "rect": {"sizeDelta": [400, 400]},
     "components": [{"type": "Canvas", "overrideSorting": %s, "sortingOrder": %d}]},
    {"id": 4, "name": "Nested", "parent": 3, "rect": {"sizeDelta": [200, 200]},
     "components": [{"type": "Image"}]},
    {"id": 5, "name": "Front", "components": [{"type": "Canvas", "sortingOrder": 5}]},
    {"id": 6, "name": "FrontCover", "parent": 5, "rect": {"sizeDelta": [100, 100]},
     "components": [{"type": "Image"}]}]})";
  // `atCentre` and `atEdge` are the names of the objects expected to be hit at the two points
  // tested below.
  struct Case {
    bool overrideSorting;
    int sortingOrder;
    const char* atCentre;
    const char* atEdge;  // inside the nested canvas and the back cover, outside the front's
  };
  const Case cases[] = {
      {false, 10, "FrontCover", "Nested"},  // part of its parent, over the earlier sibling
      {true, 10, "Nested", "Nested"},  // above every root canvas
      {true, 2, "FrontCover", "Nested"},  // between the two roots
      {true, -1, "FrontCover", "BackCover"},  // under its own root, left out of its tree
  };
  for (const Case& c : cases) {
    enginetest::TestWorld t;
    char text[1024];
    // Fills the %s and %d in the scene. The text must fit into 1024 bytes with its end mark, since
    // snprintf cuts off the rest and the JSON would no longer parse.
    std::snprintf(text, sizeof text, scene, c.overrideSorting ? "true" : "false", c.sortingOrder);
    t.files.add("Scenes/Nested.json", text);
    ASSERT_TRUE(t.world.loadSceneNow("Nested"));
    std::string where =
        std::string(c.overrideSorting ? "override " : "nested ") + std::to_string(c.sortingOrder);
    engine::Graphic* centre = engine::raycastUI(t.world, {540, 960});
    // 80 pixels right of the centre. These canvases have no scaler, so the 200-unit squares reach
    // 100 pixels out and contain the point, while the front's 100-unit square reaches only 50.
    engine::Graphic* edge = engine::raycastUI(t.world, {620, 960});
    ASSERT_NE(centre, nullptr) << where;
    ASSERT_NE(edge, nullptr) << where;
    EXPECT_EQ(centre->gameObject().name(), c.atCentre) << where;
    EXPECT_EQ(edge->gameObject().name(), c.atEdge) << where;
  }
}

TEST(Ui, CameraCanvasesAreSeenThroughTheirCamera) {
  enginetest::TestWorld t;
  engine::GameObject& cameraObject = t.world.createObject("UICamera");
  // The test moves only the camera, never the canvas, so the centre can map to (0, 0) only if the
  // canvas is placed by its camera.
  cameraObject.transform().setLocalPosition({0, 100, 0});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  engine::GameObject& canvasObject = t.world.createObject("Canvas");
  auto& canvas = canvasObject.addComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas.worldCamera = engine::Ref<engine::Camera>(&camera);
  Vec2 local;
  ASSERT_TRUE(engine::screenPointToLocalPointInRectangle(canvasObject.transform(), {540, 960},
                                                         &camera, local));
  EXPECT_NEAR(local.x, 0, 1e-2);
  EXPECT_NEAR(local.y, 0, 1e-2);
  ASSERT_TRUE(engine::screenPointToLocalPointInRectangle(canvasObject.transform(), {1080, 1920},
                                                         &camera, local));
  // The screen's top-right corner is half the screen away from the centre, and without a scaler
  // one canvas unit is one pixel.
  EXPECT_NEAR(local.x, 540, 0.5);
  EXPECT_NEAR(local.y, 960, 0.5);
}

TEST(Ui, BadBindingsAreReportedWhenTheButtonWakes) {
  enginetest::TestWorld t;
  t.world.registry().add<enginetest::Probe>("Probe");
  t.files.add("Scenes/Bad.json", R"({"objects": [
    {"id": 1, "name": "Target", "components": [{"type": "Probe"}]},
    {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 3, "name": "Button", "parent": 2, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": 1, "handler": "fly"},
                                     {"target": 1, "handler": "setValue", "arg": "x"},
                                     {"target": 1, "handler": "ping"}]}]}]})");
  // The load succeeds in spite of the two bad bindings, unlike one with an unknown field, which
  // fails as a whole.
  ASSERT_TRUE(t.world.loadSceneNow("Bad"));
  const auto& entries = t.world.diagnostics().entries();
  ASSERT_EQ(entries.size(), 2u);
  // The index counts within the onClick list: [0] names a handler that Probe does not have, and
  // [1] gives setValue a string where it takes an int. The third binding is good and adds no
  // entry.
  EXPECT_EQ(entries[0].where, "Scenes/Bad.json: object \"Button\", Button, field onClick[0]");
  EXPECT_NE(entries[0].what.find("handler \"fly\""), std::string::npos);
  EXPECT_EQ(entries[1].where, "Scenes/Bad.json: object \"Button\", Button, field onClick[1]");
  Log log;
  t.world.findObject("Target")->getComponent<enginetest::Probe>()->log = &log;
  t.world.findObject("Target")->getComponent<enginetest::Probe>()->name = "t";
  // Press and release are queued together and handled in the same frame, which still counts as a
  // click.
  t.world.input().press({540, 960});
  t.world.input().release({540, 960});
  t.frames(1);
  std::erase_if(log, [](const std::string& e) { return e.find("pdate") != std::string::npos; });
  EXPECT_EQ(log, (Log{"t.ping"})) << "the bad bindings are skipped, the good one fires";
  // `log` is declared after the world and so is destroyed first. Without this reset, the probe's
  // onDestroy would write to a dead vector during the teardown.
  t.world.findObject("Target")->getComponent<enginetest::Probe>()->log = nullptr;
}

}  // namespace
