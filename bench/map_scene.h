/*
 * Builds a complete world in code, without a scene file, ready to be handed to a renderer. The
 * constructor hangs the room's pieces under one root object and the UI elements under another, so
 * a benchmark can switch either half off and time the rest. It then steps the world once. The
 * world reads through MapFiles, which can be given to the renderer too, so both see the same fonts
 * and materials.
 */
#pragma once

// A map screen for the drawing benchmarks: a room of about 2,000 triangles (floor, wall, a
// hundred boxes, a sphere and a capsule) under a full UI (an item bar of atlas images with
// labels, a message box with Japanese lines, buttons), at 540 x 960.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/key_value_store.h"
#include "engine/render.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/meshes.h"
#include "platform/sdl/sdl_renderer.h"

namespace bench {

// Exactly half the canvas's reference resolution on both axes, 540 of 1080 and 960 of 1920. An
// offscreen target should use the same two constants, because the world is told this screen size.
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

/// The render fixtures, and the default font file again as the font resource "Labels".
struct MapFiles final : engine::FileSystem {
  platform::PosixFileSystem fixtures{MERIVANE_SOURCE_ROOT "/tests/fixtures/render"};
  // Read once, at construction. If the default font cannot be read this stays empty, and readFile
  // then reports the label font as absent.
  std::optional<std::string> labelFont =
      platform::readWholeFile(platform::RendererSettings{}.fontPath);

  // Only this exact path is diverted; other paths go to the fixtures folder. Each request for the
  // font returns a copy of its whole contents.
  std::optional<std::string> readFile(std::string_view path) const override {
    return path == "Fonts/Labels.ttf" ? labelFont : fixtures.readFile(path);
  }
};

/// The map, its UI and the world they live in.
struct MapScene {
  MapFiles files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};
  // These pointers do not own anything: the objects and components belong to the world, so they
  // must not be used after the MapScene is gone.
  engine::GameObject* room = nullptr;
  engine::GameObject* ui = nullptr;
  engine::Text* message = nullptr;
  /// The item bar's labels, in the default font unless a benchmark names one.
  std::vector<engine::Text*> labels;
  // Summed from the meshes as pieces are added, so it counts the whole room whether or not a
  // triangle ends up visible.
  int triangles = 0;

  MapScene() {
    world.setScreenSize({kWidth, kHeight});
    world.renderSettings().skybox = world.materials().load("Materials/Sky");
    engine::GameObject& camera = world.createObject("Camera");
    camera.transform().setLocalPosition({0, 1.5f, -8});
    camera.addComponent<engine::Camera>().main = true;
    room = &world.createObject("Room");
    // Needs room to be set already, since each piece becomes its child. The turn about y follows
    // x: a box at x = -4.5 is turned by -90 degrees, while the floor and wall at x = 0 stay
    // straight.
    auto add = [&](engine::MeshShape shape, engine::Vec3 at, engine::Vec3 scale,
                   const char* material) {
      engine::GameObject& o = world.createObject("Piece", room);
      o.transform().setLocalPosition(at);
      o.transform().setLocalScale(scale);
      o.transform().setLocalEulerAngles({0, at.x * 20.0f, 0});
      auto& mesh = o.addComponent<engine::MeshRenderer>();
      mesh.shape = shape;
      mesh.material = material;
      triangles += static_cast<int>(platform::primitiveMesh(shape).triangles.size());
    };
    add(engine::MeshShape::Plane, {0, 0, 0}, {1, 1, 1}, "Materials/Floor");
    add(engine::MeshShape::Cube, {0, 3, 6}, {12, 6, 0.5f}, "Materials/Wall");
    // A ten by ten stack, with integer division choosing the layer: i = 37 gives x = 2.5 and y =
    // 0.9.
    for (int i = 0; i < 100; ++i) {
      add(engine::MeshShape::Cube, {static_cast<float>(i % 10) - 4.5f, 0.3f * (i / 10), 3},
          {0.4f, 0.25f, 0.4f}, "Materials/Box");
    }
    add(engine::MeshShape::Sphere, {-2, 1, 0}, {1, 1, 1}, "Materials/White");
    add(engine::MeshShape::Capsule, {2, 1, 0}, {0.6f, 0.6f, 0.6f}, "Materials/White");

    ui = &world.createObject("Canvas");
    ui->addComponent<engine::Canvas>();
    auto& scaler = ui->addComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 1;
    // With both anchors on the same point the element does not stretch with its parent, so
    // sizeDelta is its size. Returning a pointer lets the caller add a component in the same
    // expression.
    auto element = [&](engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
      engine::GameObject& o = world.createObject("Element", ui);
      engine::RectTransform& r = o.transform().makeRect();
      r.anchorMin = r.anchorMax = anchor;
      r.anchoredPosition = at;
      r.sizeDelta = size;
      return &o;
    };
    for (int i = 0; i < 8; ++i) {
      // Slots 120 wide every 130 units leave gaps of 10, with x running from 80 to 990. Even slots
      // are blue and odd ones red, so neighbours use different sprites of one atlas.
      auto& slot =
          element({0, 0}, {80.0f + 130.0f * i, 120}, {120, 120})->addComponent<engine::Image>();
      slot.setSprite(world.sprites().load(i % 2 ? "Sprite/Atlas#red" : "Sprite/Atlas#blue"));
      auto& label =
          element({0, 0}, {80.0f + 130.0f * i, 40}, {120, 40})->addComponent<engine::Text>();
      label.text = "アイテム" + std::to_string(i + 1);
      label.fontSize = 24;
      label.alignment = engine::TextAnchor::MiddleCenter;
      labels.push_back(&label);
    }
    element({0.5f, 0.5f}, {0, -300}, {1000, 400})->addComponent<engine::Image>().tint = {0, 0, 0,
                                                                                         0.7f};
    // Same anchor and offset as the dark panel above but 40 units smaller each way, which leaves a
    // margin around the text.
    message = &element({0.5f, 0.5f}, {0, -300}, {960, 360})->addComponent<engine::Text>();
    message->text =
        "古い木箱の中に、小さな鍵が入っていた。\nどこかの扉に合いそうだ。\nThe key is cold.";
    message->fontSize = 40;
    // Anchored to the corner at (1, 1) and stepping left: x offsets are -100, -260 and -420.
    for (int i = 0; i < 3; ++i) {
      element({1, 1}, {-100.0f - 160.0f * i, -100}, {140, 140})
          ->addComponent<engine::Image>()
          .tint = {1, 1, 1, 0.8f};
    }
    // Runs last, once everything exists, so the world has been through a frame before the first
    // render.
    world.step(1.0 / 60.0);
  }
};

}  // namespace bench
