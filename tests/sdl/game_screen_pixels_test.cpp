// The game screen drawn through the offscreen path: what the player sees of taps, the item bar,
// the message overlay and the field-of-view correction.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "platform/headless/script_targets.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/support/content_copy.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The real game screen on map 1, drawn into a picture of `width` × `height`.
struct GameView {
  platform::PosixFileSystem files{testcontent::starterDir()};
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
  // Presses and releases where the object's collider shows, a frame each.
  void tap(const char* path) {
    engine::Vec2 point;
    std::string why;
    engine::GameObject* object = world.findObject(path);
    ASSERT_TRUE(object && platform::tapPoint(world, *object, point, why)) << path << ": " << why;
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
  view.tap("Map1/DeskSpot");
  view.step(39);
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

// The sum of red, green and blue over a box of the picture, `x0` to `x1` and `y0` to `y1` in
// screen points (y up), and how many of its pixels differ from `reference` by more than
// `margin`.
struct BoxLook {
  long sum = 0;
  int differing = 0;
};
BoxLook lookIn(const GameView& view, int x0, int y0, int x1, int y1, SDL_Color reference = {},
               int margin = 1000) {
  BoxLook look;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const SDL_Color c = view.at({static_cast<float>(x), static_cast<float>(y)});
      look.sum += c.r + c.g + c.b;
      look.differing += difference(c, reference) > margin ? 1 : 0;
    }
  }
  return look;
}

TEST(GameScreenPixels, AHeldButtonIsDrawnDarkerOnlyWhileHeld) {
  GameView view;
  engine::Vec2 centre;
  std::string why;
  ASSERT_TRUE(
      platform::clickPoint(view.world, *view.world.findObject("Canvas/ReturnButton"), centre, why))
      << why;
  // Pressed near the button's right end (where the tap mark shows); its left part is looked at.
  const engine::Vec2 press{centre.x + 16, centre.y};
  const int x = static_cast<int>(centre.x);
  const int y = static_cast<int>(centre.y);
  auto leftPart = [&] { return lookIn(view, x - 20, y - 10, x - 6, y + 10).sum; };
  view.draw();
  const long up = leftPart();
  view.world.input().press(press);
  view.step();
  view.draw();
  EXPECT_LT(leftPart(), up * 85 / 100) << "the button is darker while the pointer holds it";
  // Lifted away from the button: no click, and the button looks as before.
  view.world.input().release({135, 240});
  view.step();
  view.draw();
  EXPECT_EQ(leftPart(), up);
  EXPECT_NE(view.world.findObject("Canvas/ReturnButton"), nullptr) << "still on the game screen";
}

TEST(GameScreenPixels, TheMessageShowsItsCueOnceTheLineIsComplete) {
  GameView view;
  view.tap("Map1/DeskSpot");
  view.step(9);
  // The cue's place: 70 units in from the right, 280 up, 60 square (a quarter pixel a unit).
  auto cue = [&view] { return lookIn(view, 236, 68, 254, 88, {0, 0, 0, 255}, 450).differing; };
  view.draw();
  EXPECT_EQ(cue(), 0) << "no cue while the line is typed";
  view.step(60);
  view.draw();
  EXPECT_GT(cue(), 6) << "a light mark once the line is complete";
}

TEST(GameScreenPixels, ThePageArrowIsAnArrowGreyedWithOnePage) {
  GameView view;
  game::GameUICommon& ui = *game::GameUICommon::g_instance;
  // The arrow's box: 140 × 190 units centred 110 in from the right and 230 up.
  const int cx = 270 - 110 / 4;
  const int cy = 230 / 4;
  auto marks = [&](int margin) {
    const SDL_Color box = view.at({static_cast<float>(cx - 15), static_cast<float>(cy + 20)});
    return lookIn(view, cx - 15, cy - 20, cx + 15, cy + 20, box, margin).differing;
  };
  view.draw();
  const int fadedStrong = marks(150);
  const int fadedFaint = marks(25);
  EXPECT_GT(fadedFaint, 20) << "the greyed arrow still shows its mark";
  EXPECT_LT(fadedStrong, 10) << "but faintly";
  const game::EscapeItemDataPtr key =
      game::MyAppCommon::m_instance->escapeItemDataManager()->getItemData(1);
  ASSERT_NE(key, nullptr);
  for (int i = 0; i < 5; ++i) {
    ui.getItemList.push_back(key);
  }
  ui.barDispChange();
  view.step();
  view.draw();
  EXPECT_GT(marks(150), 40) << "a dark arrow on the lit box once there is a second page";
}

TEST(GameScreenPixels, ANewMapEasesInWithoutWaiting) {
  GameView view;
  view.draw();
  const long before = lookIn(view, 125, 290, 145, 310).sum;
  game::GameUICommon& ui = *game::GameUICommon::g_instance;
  ui.loadMapScene(2);
  view.step();
  ASSERT_NE(view.world.findObject("Map2"), nullptr) << "the new map is there at once";
  EXPECT_EQ(ui.gameStatus(), game::GameStatus::STAT_GAME_PLAY) << "and takes taps";
  view.draw();
  const long first = lookIn(view, 125, 290, 145, 310).sum;
  EXPECT_LT(first, 60) << "its first frame is veiled";
  view.step(6);
  view.draw();
  const long easing = lookIn(view, 125, 290, 145, 310).sum;
  EXPECT_GT(easing, first);
  view.step(20);
  view.draw();
  const long clear = lookIn(view, 125, 290, 145, 310).sum;
  EXPECT_GT(clear, easing);
  EXPECT_GT(clear, before / 3) << "the study shows unveiled";
}

}  // namespace
