/*
 * Checks that the renderer draws a frame when something it reads has changed and skips it
 * otherwise. A fixture scene is rendered until it is still; then a test changes the world, renders
 * again and looks at the returned bool, which tells whether a frame was drawn. Pixels read back
 * from the offscreen target are compared with those of a new renderer, so a frame drawn from
 * outdated data is caught too. Two counters separate frames described from frames drawn.
 */
#include "platform/sdl/frame_inputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/render.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr double kFrame = 1.0 / 60.0;

// tests/fixtures/render/Scenes/Still.json: a box under a moved parent, a hidden sphere, an
// overlay with a panel (a veil and a message), a sprite and a button, two overlapping overlay
// canvases and a camera canvas, drawn by a renderer that has already found a frame still.
struct StillScene {
  // The order of these members matters: the world is built from the files, store and services, and
  // the renderer from the target and the files, so each comes after what it refers to and is
  // destroyed before it.
  platform::PosixFileSystem files{MERIVANE_TEST_FIXTURES "/render"};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};
  platform::OffscreenTarget target{kWidth, kHeight};
  platform::SdlRenderer renderer{target.renderer(), files, {}};

  StillScene() {
    world.setScreenSize({kWidth, kHeight});
    EXPECT_TRUE(world.loadSceneNow("Still"));
    world.step(kFrame);
    // The first render draws and the second finds nothing to do, which is the starting point the
    // tests rely on. These are EXPECTs because gtest's fatal assertions return from the function,
    // which a constructor does not allow.
    EXPECT_TRUE(renderer.render(world));
    EXPECT_FALSE(renderer.render(world));
    EXPECT_TRUE(world.diagnostics().entries().empty());
  }
  engine::GameObject& object(const char* path) {
    engine::GameObject* found = world.findObject(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& component(const char* path) {
    T* found = object(path).getComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  engine::RectTransform& rect(const char* path) { return *object(path).transform().rect(); }
};

std::vector<Uint32> pixelsOf(const platform::OffscreenTarget& target) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      const SDL_Color c = target.pixel(x, y);
      // Red lands in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. The casts
      // come before the shifts because a Uint8 is promoted to int, and 255 << 24 does not fit in
      // one.
      pixels.push_back(static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 |
                       static_cast<Uint32>(c.b) << 8 | c.a);
    }
  }
  return pixels;
}

// The world as a renderer that never saw it before draws it.
std::vector<Uint32> freshPicture(StillScene& s) {
  // A target of its own leaves the picture in the scene's target untouched, so the two can be
  // compared.
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), s.files, {});
  renderer.render(s.world, true);
  return pixelsOf(target);
}

// The name is printed when a check fails, to tell which table entry it was.
struct Write {
  const char* what;
  std::function<void(StillScene&)> write;
};

// Each write changes the picture, the way the game writes: mostly public fields assigned
// directly, some through the engine's calls, some in a frame step.
const Write kWrites[] = {
    {"mesh colour field",
     [](StillScene& s) {
       // Assigning a field calls nothing, so the renderer can learn of it only by reading the
       // value again. The next entry changes the same colour through a setter, and both must be
       // noticed.
       s.component<engine::MeshRenderer>("Rig/Box").tint = {1, 0, 0, 1};
     }},
    {"mesh colour through Colored",
     [](StillScene& s) {
       s.component<engine::MeshRenderer>("Rig/Box").setColor({0, 0, 1, 1});
     }},
    {"mesh shape",
     [](StillScene& s) {
       s.component<engine::MeshRenderer>("Rig/Box").shape = engine::MeshShape::Sphere;
     }},
    {"mesh unlit",
     [](StillScene& s) { s.component<engine::MeshRenderer>("Rig/Box").unlit = true; }},
    {"mesh disabled",
     [](StillScene& s) { s.component<engine::MeshRenderer>("Rig/Box").setEnabled(false); }},
    {"object moved",
     [](StillScene& s) {
       s.object("Rig/Box").transform().setLocalPosition({1, 0, 0});
     }},
    {"object turned",
     [](StillScene& s) {
       s.object("Rig/Box").transform().setLocalEulerAngles({0, 75, 0});
     }},
    {"object scaled",
     [](StillScene& s) {
       s.object("Rig/Box").transform().setLocalScale({1, 3, 1});
     }},
    {"parent moved",
     [](StillScene& s) {
       // None of the box's own values change here, only where its parent puts it, so comparing
       // local transforms of drawn objects alone would miss this.
       s.object("Rig").transform().setPosition({1, 1, 0});
     }},
    {"object deactivated", [](StillScene& s) { s.object("Rig/Box").setActive(false); }},
    {"parent deactivated", [](StillScene& s) { s.object("Rig").setActive(false); }},
    {"object activated", [](StillScene& s) { s.object("Spare").setActive(true); }},
    {"object reparented", [](StillScene& s) { s.object("Rig/Box").setParent(nullptr); }},
    {"object destroyed",
     [](StillScene& s) {
       s.world.destroy(s.object("Rig/Box"));
       s.world.step(kFrame);
     }},
    {"object created",
     [](StillScene& s) {
       // A new object has no earlier state to compare with; the renderer has to notice that its
       // list of components has grown.
       s.world.createPrimitive(engine::MeshShape::Cube, "New")
           .transform()
           .setLocalPosition({2, 2, 0});
     }},
    {"camera field of view",
     [](StillScene& s) { s.component<engine::Camera>("Camera").fieldOfView = 30; }},
    {"camera far plane",
     [](StillScene& s) { s.component<engine::Camera>("Camera").farClipPlane = 5; }},
    {"camera background",
     [](StillScene& s) {
       s.component<engine::Camera>("Camera").backgroundColor = {0.5f, 0, 0, 1};
     }},
    {"camera moved",
     [](StillScene& s) {
       s.object("Camera").transform().setLocalPosition({0, 1, -12});
     }},
    {"ambient light",
     [](StillScene& s) {
       s.world.renderSettings().ambientSkyColor = {1, 1, 1, 1};
     }},
    {"sky set",
     [](StillScene& s) {
       // The only entry that replaces a whole material; one changed in place has a test of its own
       // below.
       s.world.renderSettings().skybox = s.world.materials().load("Materials/Sky");
     }},
    {"screen size",
     [](StillScene& s) {
       // Only the world's idea of the screen shrinks, to 135 by 480. The target keeps its size, so
       // the pictures before and after still have equally many pixels.
       s.world.setScreenSize({kWidth / 2, kHeight});
     }},
    {"canvas disabled",
     [](StillScene& s) { s.component<engine::Canvas>("Overlay").setEnabled(false); }},
    {"canvas sorting order",
     [](StillScene& s) { s.component<engine::Canvas>("Under").sortingOrder = 2; }},
    {"camera canvas made an overlay",
     [](StillScene& s) {
       s.component<engine::Canvas>("Seen").renderMode =
           engine::CanvasRenderMode::ScreenSpaceOverlay;
     }},
    {"canvas scaler resolution",
     [](StillScene& s) {
       s.component<engine::CanvasScaler>("Overlay").referenceResolution = {270, 480};
     }},
    {"canvas scaler disabled",
     [](StillScene& s) { s.component<engine::CanvasScaler>("Overlay").setEnabled(false); }},
    {"rectangle moved",
     [](StillScene& s) {
       s.rect("Overlay/Icon").anchoredPosition = {60, -60};
     }},
    {"rectangle resized",
     [](StillScene& s) {
       s.rect("Overlay/Icon").sizeDelta = {50, 150};
     }},
    {"rectangle pivot",
     [](StillScene& s) {
       s.rect("Overlay/Icon").pivot = {0.5f, 0.5f};
     }},
    {"rectangle anchors",
     [](StillScene& s) {
       s.rect("Overlay/Icon").anchorMax = {0.5f, 1};
     }},
    {"parent rectangle resized",
     [](StillScene& s) {
       // The veil and the message inside the panel keep their own fields; their places on screen
       // follow from the parent rectangle.
       s.rect("Overlay/Panel").sizeDelta = {-100, 200};
     }},
    {"rectangle turned",
     [](StillScene& s) {
       s.object("Overlay/Icon").transform().setLocalEulerAngles({0, 0, 30});
     }},
    {"image colour",
     [](StillScene& s) {
       s.component<engine::Image>("Overlay/Panel/Veil").tint = {0, 1, 0, 1};
     }},
    {"image sprite",
     [](StillScene& s) {
       s.component<engine::Image>("Overlay/Icon")
           .setSprite(s.world.sprites().load("Sprite/Atlas#red"));
     }},
    {"image sprite taken away",
     [](StillScene& s) { s.component<engine::Image>("Overlay/Icon").setSprite(nullptr); }},
    {"image disabled",
     [](StillScene& s) { s.component<engine::Image>("Overlay/Icon").setEnabled(false); }},
    {"image element hidden", [](StillScene& s) { s.object("Overlay/Icon").setActive(false); }},
    {"text",
     [](StillScene& s) {
       s.component<engine::Text>("Overlay/Panel/Message").text = "鍵を使った。";
     }},
    {"text one letter more",
     [](StillScene& s) { s.component<engine::Text>("Overlay/Panel/Message").text += "！"; }},
    {"text size",
     [](StillScene& s) { s.component<engine::Text>("Overlay/Panel/Message").fontSize = 20; }},
    {"text alignment",
     [](StillScene& s) {
       s.component<engine::Text>("Overlay/Panel/Message").alignment =
           engine::TextAnchor::LowerRight;
     }},
    {"text colour",
     [](StillScene& s) {
       s.component<engine::Text>("Overlay/Panel/Message").tint = {1, 0, 0, 1};
     }},
    {"button held",
     [](StillScene& s) {
       engine::Vec2 point;
       // A failed ASSERT leaves only this lambda. The caller carries on with an unchanged scene,
       // so its own checks fail as well, under this entry's name.
       ASSERT_TRUE(engine::elementCentreOnScreen(s.object("Overlay/Btn"), point));
       s.world.input().press(point);
       // The press is only input until a step lets the interface react to it; what the renderer
       // then notices is the look of the held button.
       s.world.step(kFrame);
     }},
    {"component added",
     [](StillScene& s) { s.object("Overlay/Btn").addComponent<engine::Text>().text = "OK"; }},
};

TEST(FrameInputs, EveryChangeAfterAStillFrameIsDrawn) {
  for (const Write& w : kWrites) {
    // Each write gets a newly loaded scene, so no entry depends on those before it.
    StillScene s;
    const std::vector<Uint32> before = pixelsOf(s.target);
    w.write(s);
    // Rendered without forcing, so a true result means that the renderer noticed the write by
    // itself.
    EXPECT_TRUE(s.renderer.render(s.world)) << w.what;
    const std::vector<Uint32> after = pixelsOf(s.target);
    // The write shows, and the picture is the one a new renderer draws of the same world.
    EXPECT_NE(after, before) << w.what;
    // A renderer that noticed the change but drew part of the frame from old data would pass the
    // check above and fail this one.
    EXPECT_EQ(after, freshPicture(s)) << w.what;
    // And it is still again.
    EXPECT_FALSE(s.renderer.render(s.world)) << w.what;
  }
}

TEST(FrameInputs, AChangeUndoneBeforeTheNextFrameDrawsNothing) {
  StillScene s;
  auto& text = s.component<engine::Text>("Overlay/Panel/Message");
  // A copy, because the field itself is overwritten on the next line.
  const std::string was = text.text;
  text.text = "鍵を使った。";
  text.text = was;
  s.object("Rig").transform().setLocalPosition({5, 0, 0});
  // -2 is where the fixture places the rig, so this puts it back. A flag raised by the setter
  // would still ask for a frame; comparing values does not.
  s.object("Rig").transform().setLocalPosition({-2, 0, 0});
  EXPECT_FALSE(s.renderer.render(s.world));
  // The one frame is the first render in the scene's constructor.
  EXPECT_EQ(s.renderer.framesDrawn(), 1u);
}

TEST(FrameInputs, AStillWorldIsNotDescribedAgain) {
  StillScene s;
  // Taken after the constructor's renders, so the tests compare differences and not totals.
  const std::uint64_t described = s.renderer.framesDescribed();
  for (int i = 0; i < 10; ++i) {
    s.world.step(kFrame);
    EXPECT_FALSE(s.renderer.render(s.world));
  }
  // A false result alone would not prove this: the renderer could describe the frame, find it
  // equal and skip only the drawing. The counter shows that it stopped earlier.
  EXPECT_EQ(s.renderer.framesDescribed(), described);
  // A forced frame (the window was exposed) is described and drawn all the same.
  EXPECT_TRUE(s.renderer.render(s.world, true));
  EXPECT_EQ(s.renderer.framesDescribed(), described + 1);
}

TEST(FrameInputs, AChangedInputIsDrawnOnceThoughThePictureStaysTheSame) {
  // The renderer keeps one description, not the last drawn beside it: a changed input draws the
  // frame even where nothing of it is on screen, and the frames after are still again.
  StillScene s;
  const std::uint64_t described = s.renderer.framesDescribed();
  const std::vector<std::uint32_t> before = pixelsOf(s.target);
  // The hidden sphere's colour: read, but nothing of it is on screen.
  s.component<engine::MeshRenderer>("Spare").tint = {1, 0, 0, 1};
  EXPECT_TRUE(s.renderer.render(s.world));
  // The hidden sphere's colour counts as an input although no pixel depends on it, so it costs one
  // description and one drawn frame, after which the render below is still again.
  EXPECT_EQ(s.renderer.framesDescribed(), described + 1);
  EXPECT_EQ(pixelsOf(s.target), before);
  EXPECT_FALSE(s.renderer.render(s.world));
  EXPECT_EQ(s.renderer.framesDescribed(), described + 1);
}

TEST(FrameInputs, ASkyChangedInPlaceIsDrawn) {
  StillScene s;
  // A material the game made itself and changes through its own handle.
  auto sky = std::make_shared<engine::Material>();
  sky->kind = engine::Material::Kind::Sky;
  sky->colors = {{0, 0, 1, 1}, {1, 0.5f, 0, 1}};
  // The settings now share the material with the test's handle, so later writes through that
  // handle reach the world without any call on it.
  s.world.renderSettings().skybox = sky;
  EXPECT_TRUE(s.renderer.render(s.world));
  EXPECT_FALSE(s.renderer.render(s.world));
  // The skybox pointer stays the same and only a colour behind it changes, so the renderer has to
  // compare the material's contents, not just which material it is.
  sky->colors[0] = {0, 1, 0, 1};
  EXPECT_TRUE(s.renderer.render(s.world));
  EXPECT_EQ(pixelsOf(s.target), freshPicture(s));
}

TEST(FrameInputs, AnotherWorldIsNeverTakenForTheLastOne) {
  // Two worlds built alike, one after the other at the same address: the renderer's lists of the
  // first world's components are not used for the second (its tree's version differs), and the
  // second, with its box moved, is drawn.
  platform::PosixFileSystem files{MERIVANE_TEST_FIXTURES "/render"};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), files, {});
  // The optional keeps its value in its own storage, so emplace destroys the first world and
  // builds the second at the same address. An address is thus no proof that the renderer is
  // looking at the world it saw last.
  std::optional<engine::World> world;
  for (float x : {-2.0f, 2.0f}) {
    world.emplace(files, store, services);
    world->setScreenSize({kWidth, kHeight});
    ASSERT_TRUE(world->loadSceneNow("Still"));
    world->step(kFrame);
    // The first pass puts the rig at -2, its place in the fixture, and the second at 2, so the
    // second world has something new to show.
    world->findObject("Rig")->transform().setLocalPosition({x, 0, 0});
    // The first pass draws because this renderer has drawn nothing yet. The second must draw
    // because of the moved rig, which lists kept from the destroyed world could not reveal.
    EXPECT_TRUE(renderer.render(*world)) << x;
    EXPECT_FALSE(renderer.render(*world)) << x;
  }
}

}  // namespace
