/*
 * Checks the window code's decisions by feeding it hand-made SDL events and numbers, with no
 * window opened. Pointer events go through a translator into a world's input and are read back
 * after a step; the other tests call small functions, or one presence object, directly. Positions
 * come in from the upper left and go out in drawable pixels from the lower left.
 */
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"

namespace {

TEST(SdlWindow, WindowPointsBecomeDrawablePixelsFromTheLowerLeft) {
  struct Case {
    engine::Vec2 point;
    engine::Vec2 window;
    engine::Vec2 drawable;
    engine::Vec2 expected;
  };
  const Case cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 960}},
      {{540, 960}, {540, 960}, {540, 960}, {540, 0}},
      {{100, 200}, {540, 960}, {540, 960}, {100, 760}},
      // High DPI: twice as many pixels as points.
      {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
      {{10, 10}, {0, 0}, {540, 960}, {10, 950}},
  };
  for (const Case& c : cases) {
    // Each axis is scaled by drawable over window, then y is flipped. In the high DPI case the
    // factor is 2, so x is 200 and y is 1920 - 400 = 1520. A window of size zero must not divide
    // by zero: the point is taken unscaled, giving 960 - 10 = 950.
    engine::Vec2 p = platform::windowToScreen(c.point, c.window, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
}

// Members are initialised in the order they are declared, so files, store and services must stay
// ahead of the world that is built from them.
struct PointerWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};
  platform::PointerTranslator pointer;
  engine::Vec2 window{540, 960};
  engine::Vec2 drawable{1080, 1920};

  // The result tells whether the translator took the event as the pointer's; an ignored one gives
  // false.
  bool send(SDL_Event event) { return pointer.translate(event, window, drawable, world.input()); }
  SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
  // points.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST(SdlWindow, MouseAndTouchDriveOnePrimaryPointer) {
  PointerWorld t;
  EXPECT_TRUE(t.send(t.mouse(SDL_MOUSEBUTTONDOWN, 270, 480)));
  t.world.step(1.0 / 60.0);
  EXPECT_TRUE(t.world.input().pointerDown());
  // The drawable is twice the window, so (270, 480) becomes x = 540 and y = 1920 - 960 = 960.
  EXPECT_EQ(t.world.input().pointerPosition(), (engine::Vec2{540, 960}));
  // A finger while the button is down is not a second pointer.
  EXPECT_FALSE(t.send(t.finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)));
  EXPECT_TRUE(t.send(t.mouse(SDL_MOUSEBUTTONUP, 0, 960)));
  t.world.step(1.0 / 60.0);
  EXPECT_TRUE(t.world.input().pointerUp());
  EXPECT_EQ(t.world.input().pointerPosition(), (engine::Vec2{0, 0}));

  // A touch: the first finger is the pointer; a second finger and the mouse events SDL makes
  // up from the touch are ignored.
  EXPECT_TRUE(t.send(t.finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f)));
  EXPECT_FALSE(t.send(t.mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(t.send(t.finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f)));
  t.world.step(1.0 / 60.0);
  EXPECT_TRUE(t.world.input().pointerDown());
  // x is 0.25 * 1080 = 270 and y is 1920 - 0.75 * 1920 = 480. Had the second finger been taken,
  // the position would differ.
  EXPECT_EQ(t.world.input().pointerPosition(), (engine::Vec2{270, 480}));
  // Lifting a finger that never was the pointer must not release the one that is.
  EXPECT_FALSE(t.send(t.finger(SDL_FINGERUP, 4, 0.9f, 0.9f)));
  EXPECT_TRUE(t.send(t.finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)));
  EXPECT_TRUE(t.send(t.finger(SDL_FINGERUP, 3, 0.5f, 0.5f)));
  t.world.step(1.0 / 60.0);
  EXPECT_TRUE(t.world.input().pointerUp());
  EXPECT_EQ(t.world.input().pointerPosition(), (engine::Vec2{540, 960}));
  // Other buttons are not the pointer.
  SDL_Event right = t.mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(t.send(right));
}

TEST(SdlWindow, EscapeAndThePhonesBackKeyAreTheBackKeyEnterAndSpaceGoOn) {
  struct Case {
    Uint32 type;
    SDL_Keycode sym;
    Uint8 repeat;
    std::optional<engine::Key> key;
  };
  const Case cases[] = {
      {SDL_KEYDOWN, SDLK_ESCAPE, 0, engine::Key::Back},
      {SDL_KEYDOWN, SDLK_AC_BACK, 0, engine::Key::Back},
      {SDL_KEYDOWN, SDLK_RETURN, 0, engine::Key::Continue},
      {SDL_KEYDOWN, SDLK_KP_ENTER, 0, engine::Key::Continue},
      {SDL_KEYDOWN, SDLK_SPACE, 0, engine::Key::Continue},
      {SDL_KEYDOWN, SDLK_a, 0, std::nullopt},
      {SDL_KEYUP, SDLK_ESCAPE, 0, std::nullopt},
      {SDL_KEYDOWN, SDLK_SPACE, 1, std::nullopt},
  };
  // A key-up and an auto-repeat give no key, so holding Space goes on once and not with every
  // repeat.
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    event.key.keysym.sym = c.sym;
    event.key.repeat = c.repeat;
    EXPECT_EQ(platform::gameKey(event), c.key) << SDL_GetKeyName(c.sym) << " " << c.type;
  }
}

TEST(SdlWindow, TheAppIsAwayInTheBackgroundOrHiddenUntilItComesBack) {
  platform::AppPresence presence;
  auto app = [&presence](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return presence.handle(event);
  };
  // Window events share one SDL type and carry their kind in window.event, while app events have a
  // type each; hence two helpers.
  auto window = [&presence](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return presence.handle(event);
  };
  EXPECT_FALSE(presence.away());
  EXPECT_TRUE(app(SDL_APP_WILLENTERBACKGROUND));
  EXPECT_TRUE(presence.away());
  EXPECT_TRUE(app(SDL_APP_WILLENTERFOREGROUND));
  EXPECT_TRUE(presence.away()) << "not back until it has come to the foreground";
  EXPECT_TRUE(app(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_FALSE(presence.away());
  EXPECT_TRUE(window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(presence.away());
  EXPECT_TRUE(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(presence.away());
  // Hidden and in the background are separate reasons to be away. Showing the window lifts only
  // the first, so the app stays away until it reaches the foreground too.
  EXPECT_TRUE(window(SDL_WINDOWEVENT_HIDDEN));
  EXPECT_TRUE(app(SDL_APP_DIDENTERBACKGROUND));
  EXPECT_TRUE(window(SDL_WINDOWEVENT_SHOWN));
  EXPECT_TRUE(presence.away()) << "still in the background";
  EXPECT_TRUE(app(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_FALSE(presence.away());
  EXPECT_FALSE(window(SDL_WINDOWEVENT_EXPOSED)) << "other window events are not its";
  EXPECT_FALSE(app(SDL_KEYDOWN));
}

TEST(SdlWindow, GameTimeIsTheMeasuredFrameCapped) {
  struct Case {
    double measured;
    double expected;
  };
  // The default cap is 0.1 s: a stall of 2.5 s advances the game by 0.1, and a clock that ran
  // backwards gives 0 instead of a negative step.
  for (const Case& c : {Case{1.0 / 60.0, 1.0 / 60.0}, Case{0.05, 0.05}, Case{0.1, 0.1},
                        Case{2.5, 0.1}, Case{-0.01, 0.0}}) {
    EXPECT_DOUBLE_EQ(platform::frameDelta(c.measured), c.expected) << c.measured;
  }
  // A cap passed in replaces the default, even when it is larger.
  EXPECT_DOUBLE_EQ(platform::frameDelta(0.5, 0.25), 0.25);
}

TEST(SdlWindow, SoftwareGlIsToldFromAGraphicsChip) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 SWRAST", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      // No GL at all (another accelerated renderer): nothing says it is software.
      {"", false},
  };
  // "LLVM" alone proves nothing, since a hardware driver's name may contain it too; and SWRAST in
  // capitals must still be recognised.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
  }
}

}  // namespace
