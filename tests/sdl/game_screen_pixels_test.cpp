// The game screen drawn through the offscreen path: what the player sees of taps, the item bar,
// the message overlay and the field-of-view correction.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/app/my_app_common.h"
#include "game/game_ui/game_ui_common.h"
#include "platform/headless/script_targets.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real game screen on map 1, drawn into a picture of `width` × `height`.
struct GameView {
  platform::PosixFileSystem files{MERIVANE_SOURCE_RESOURCES};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services{engine::SystemLanguage::Japanese};
  engine::World world{files, store, services};
  platform::OffscreenTarget target;
  platform::SdlRenderer renderer{target.renderer(), files, {}};
  int width;
  int height;

  explicit GameView(int w = 270, int h = 480) : target(w, h), width(w), height(h) {
    world.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    game::registerGameComponents(world.registry());
    EXPECT_TRUE(world.loadSceneNow("HomeScene"));
    step(2);
    game::MyAppCommon::m_instance->gameSaveDataManager()->newData();
    EXPECT_TRUE(world.loadSceneNow("GameScene"));
    step(240);  // past the fade from black
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(kFrame);
    }
  }
  void draw() {
    renderer.render(world, true);
    if (const char* dir = std::getenv("MERIVANE_PIXEL_DUMP")) {
      static int n = 0;
      std::string error;
      target.savePng(std::string(dir) + "/view" + std::to_string(++n) + ".png", error);
    }
  }
  // Screen points have y up; pictures have y down.
  SDL_Color at(engine::Vec2 p) const {
    return target.pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
  }
  void click(const char* path) {
    engine::Vec2 point;
    std::string why;
    engine::GameObject* object = platform::findByPath(world, path);
    ASSERT_TRUE(object && platform::clickPoint(world, *object, point, why)) << path << ": " << why;
    world.input().press(point);
    step();
    world.input().release(point);
    step();
  }
};

int difference(SDL_Color a, SDL_Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(GameScreenPixels, ATapMarkAppearsUnderThePress) {
  GameView view;
  const engine::Vec2 press{70, 300};
  view.draw();
  const SDL_Color before = view.at(press);
  const SDL_Color elsewhere = view.at({200, 300});
  view.world.input().press(press);
  view.step(2);
  view.draw();
  EXPECT_GT(difference(view.at(press), before), 60) << "the white mark shows at the press";
  EXPECT_EQ(difference(view.at({200, 300}), elsewhere), 0) << "and nowhere else";
  view.world.input().release(press);
  view.step(40);  // the mark's 0.4 s animation ends it
  view.draw();
  EXPECT_LE(difference(view.at(press), before), 6);
}

TEST(GameScreenPixels, TheEquippedFrameSitsOnTheTappedSlot) {
  GameView view;
  game::GameUICommon& ui = *game::GameUICommon::g_instance;
  ui.itemGet(game::MyAppCommon::m_instance->escapeItemDataManager()->getItemData(1));
  view.step();
  engine::Vec2 slot;
  std::string why;
  ASSERT_TRUE(
      platform::clickPoint(view.world, *view.world.findObject("Canvas/ItemBar/Item1"), slot, why))
      << why;
  // Just inside the slot's edge, where the frame shows around the item's picture.
  const float slotHalf = 0.5f * 200.0f * view.height / 1920.0f;
  const engine::Vec2 edge{slot.x - slotHalf + 2, slot.y};
  view.draw();
  const SDL_Color bare = view.at(edge);
  view.click("Canvas/ItemBar/Item1");
  view.draw();
  const SDL_Color framed = view.at(edge);
  EXPECT_GT(difference(framed, bare), 60);
  EXPECT_GT(framed.r, framed.b + 60) << "the frame is gold";
}

TEST(GameScreenPixels, AMessageLineLeavesGlyphsInItsBox) {
  GameView view;
  engine::Vec2 desk;
  std::string why;
  ASSERT_TRUE(platform::tapPoint(view.world, *view.world.findObject("Map1/DeskSpot"), desk, why))
      << why;
  view.world.input().press(desk);
  view.step();
  view.world.input().release(desk);
  view.step(40);
  view.draw();
  engine::GameObject* text = view.world.findObject("MessageCanvas/MesText");
  ASSERT_NE(text, nullptr);
  // The text's rectangle in pixels: anchored at the bottom, 290 units up, 360 tall (of 1920).
  const float unit = view.height / 1920.0f;
  int bright = 0;
  for (int y = static_cast<int>(420 * unit); y < static_cast<int>(640 * unit); ++y) {
    for (int x = 20; x < view.width - 20; ++x) {
      SDL_Color c = view.at({static_cast<float>(x), static_cast<float>(y)});
      bright += c.r + c.g + c.b > 600 ? 1 : 0;
    }
  }
  EXPECT_GT(bright, 40) << "white glyph pixels in the upper part of the text box";
}

// The left and right walls' inner edges at the screen's middle row.
std::pair<int, int> wallEdges(GameView& view) {
  view.draw();
  const int y = view.height / 2;
  const SDL_Color middle = view.at({static_cast<float>(view.width / 2), static_cast<float>(y)});
  int left = 0;
  while (left < view.width / 2 &&
         difference(view.at({static_cast<float>(left), static_cast<float>(y)}), middle) > 12) {
    ++left;
  }
  int right = view.width - 1;
  while (right > view.width / 2 &&
         difference(view.at({static_cast<float>(right), static_cast<float>(y)}), middle) > 12) {
    --right;
  }
  return {left, right};
}

TEST(GameScreenPixels, ATallScreenKeepsTheHorizontalViewOfNineBySixteen) {
  GameView standard(270, 480);  // 9:16
  GameView tall(270, 600);  // 1080 × 2400
  const auto [l16, r16] = wallEdges(standard);
  const auto [l20, r20] = wallEdges(tall);
  ASSERT_GT(l16, 0) << "the side walls show";
  EXPECT_NEAR(l20, l16, 2) << "the same width of the room fills the screen";
  EXPECT_NEAR(r20, r16, 2);
}

}  // namespace
