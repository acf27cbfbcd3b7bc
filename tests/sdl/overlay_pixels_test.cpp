// The dimmed overlays over the shipped rooms, drawn through the offscreen path: the hint
// confirmation and the hint panel cover the 3D view wholly, whatever stands in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/render.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/core/defines_common.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/script_targets.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The saved game a room's plays start from (plays/rooms/map<N>.store).
std::string savedGame(int mapNo) {
  std::ifstream in(std::string(MERIVANE_SOURCE_RESOURCES) + "/../plays/rooms/map" +
                   std::to_string(mapNo) + ".store");
  const nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
  return store.is_object() ? store.value("gameSaveData", std::string()) : std::string();
}

// The shipped game continued from a room's saved game, drawn at `width` × `height`.
struct ShippedView {
  platform::PosixFileSystem files{MERIVANE_SOURCE_RESOURCES};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services{engine::SystemLanguage::English};
  engine::World world{files, store, services};
  // The rewarded advertisement behind the hint button has to be there for the button to show.
  platform::SimulatedAdNetwork ads;
  int width;
  int height;
  platform::OffscreenTarget target{width, height};
  platform::SdlRenderer renderer{target.renderer(), files, {}};

  ShippedView(int mapNo, int w, int h) : width(w), height(h) {
    const std::string saved = savedGame(mapNo);
    EXPECT_FALSE(saved.empty()) << mapNo;
    store.setString("gameSaveData", saved);
    world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    world.setAds(&ads);
    game::registerGameComponents(world.registry());
    EXPECT_TRUE(world.loadSceneNow("HomeScene"));
    step(2);
    click("HomeCanvas/ContinueBtn");
    step(180);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(kFrame);
    }
  }
  void press(engine::Vec2 point) {
    world.input().press(point);
    step();
    world.input().release(point);
    step();
  }
  void click(const char* path) {
    engine::Vec2 point;
    std::string why;
    engine::GameObject* object = platform::findByPath(world, path);
    ASSERT_TRUE(object && platform::clickPoint(world, *object, point, why)) << path << ": " << why;
    press(point);
  }
  void tap(const char* path) {
    engine::Vec2 point;
    std::string why;
    engine::GameObject* object = world.findObject(path);
    ASSERT_TRUE(object && platform::tapPoint(world, *object, point, why)) << path << ": " << why;
    press(point);
  }
  // The picture as drawn now, one colour per pixel, rows from the top.
  std::vector<SDL_Color> draw() {
    renderer.render(world, true);
    std::vector<SDL_Color> pixels;
    pixels.reserve(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels.push_back(target.pixel(x, y));
      }
    }
    return pixels;
  }
  // The picture drawn with every mesh of the world hidden: the overlays over no 3D at all.
  std::vector<SDL_Color> drawWithout3d() {
    std::vector<engine::MeshRenderer*> meshes;
    world.findComponents(meshes);
    std::vector<engine::MeshRenderer*> hidden;
    for (engine::MeshRenderer* mesh : meshes) {
      if (mesh->enabled()) {
        mesh->setEnabled(false);
        hidden.push_back(mesh);
      }
    }
    std::vector<SDL_Color> pixels = draw();
    for (engine::MeshRenderer* mesh : hidden) {
      mesh->setEnabled(true);
    }
    return pixels;
  }
};

struct Overlay {
  const char* name;
  // The panel's size in the canvas's 1080 × 1920 units.
  int width;
  int height;
  // How far a pixel of the panel may move with what lies under it: none for the opaque
  // confirmation, the panel's 5 % for the hint panel over the 40 % the shade lets through.
  int throughPanel;
};

// Pixels of `overlay`'s panel (at 540 × 960 and 1080 × 1920 its edges fall on whole pixels: the
// canvas is drawn at a half and at full size) that differ by more
// than it lets through between the picture with the room and the one without, and pixels outside
// it brighter than the shade lets the room be.
struct Faults {
  int inPanel = 0;
  int undimmed = 0;
  std::string first;
};

Faults compare(const ShippedView& view, const Overlay& overlay,
               const std::vector<SDL_Color>& with3d, const std::vector<SDL_Color>& without3d) {
  const int w = view.width;
  const int h = view.height;
  const int panelWidth = overlay.width * w / 1080;
  const int panelHeight = overlay.height * w / 1080;
  const int left = (w - panelWidth) / 2;
  const int top = (h - panelHeight) / 2;
  const int right = left + panelWidth;
  const int bottom = top + panelHeight;
  Faults faults;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const SDL_Color a = with3d[static_cast<size_t>(y * w + x)];
      const SDL_Color b = without3d[static_cast<size_t>(y * w + x)];
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const int moved = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      // The shade is black at 60 %: nothing of the room under it is brighter than 40 %.
      const bool bright = std::max({a.r, a.g, a.b}) > 104;
      const char* fault = nullptr;
      if (inside && moved > overlay.throughPanel) {
        ++faults.inPanel;
        fault = "a room's pixel in the panel at ";
      } else if (!inside && bright) {
        ++faults.undimmed;
        fault = "an undimmed pixel at ";
      }
      if (fault != nullptr && faults.first.empty()) {
        faults.first = fault + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return faults;
}

struct Room {
  int mapNo;
  int width;
  int height;
  // The view to open first ("" for the map view as one arrives).
  const char* tap;
  const char* what;
};

TEST(OverlayPixels, TheDimmedHintOverlaysHideEveryObjectOfTheRoomUnderThem) {
  // The kitchen's four dials on the larder and the boathouse's four oarlocks on the jetty stand
  // where both panels reach.
  const Room rooms[] = {
      {4, 540, 960, "", "the kitchen"},
      {12, 540, 960, "Map12/Jetty", "the boathouse jetty"},
      {4, 1080, 1920, "", "the kitchen at full size"},
      {12, 1080, 1920, "Map12/Jetty", "the boathouse jetty at full size"},
  };
  const Overlay question{"the hint confirmation", 880, 560, 0};
  const Overlay hint{"the hint panel", 900, 700, 6};
  for (const Room& room : rooms) {
    ShippedView view(room.mapNo, room.width, room.height);
    if (*room.tap != '\0') {
      view.tap(room.tap);
      view.step(120);
    }
    const std::vector<SDL_Color> bare = view.draw();
    view.click("Canvas/HintButton");
    view.step(2);
    const std::vector<SDL_Color> asked = view.draw();
    const auto same = [](SDL_Color a, SDL_Color b) {
      return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    EXPECT_FALSE(std::equal(asked.begin(), asked.end(), bare.begin(), same))
        << room.what << ": the confirmation shows";
    Faults faults = compare(view, question, asked, view.drawWithout3d());
    EXPECT_EQ(faults.inPanel, 0) << room.what << ", " << question.name << ": " << faults.first;
    EXPECT_EQ(faults.undimmed, 0) << room.what << ", " << question.name << ": " << faults.first;

    // The reward opens the hint panel in place of the question.
    view.click("HintAlertCanvas/Panel/NoBtn");
    view.world.loadScene(game::scene_names::kHint, engine::LoadMode::Additive);
    view.step(90);
    faults = compare(view, hint, view.draw(), view.drawWithout3d());
    EXPECT_EQ(faults.inPanel, 0) << room.what << ", " << hint.name << ": " << faults.first;
    EXPECT_EQ(faults.undimmed, 0) << room.what << ", " << hint.name << ": " << faults.first;
  }
}

}  // namespace
