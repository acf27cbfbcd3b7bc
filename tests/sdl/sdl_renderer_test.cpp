#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera.h"
#include "engine/key_value_store.h"
#include "engine/render.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// A fixture scene of tests/fixtures/render (or of another content folder) drawn into a
// 270 × 480 offscreen picture.
struct Scene {
  platform::PosixFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};
  platform::OffscreenTarget target;
  platform::SdlRenderer renderer{target.renderer(), files, {}};

  explicit Scene(const char* name, int width = kWidth, int height = kHeight,
                 const std::string& content = MERIVANE_TEST_FIXTURES "/render")
      : files(content), target(width, height) {
    world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    EXPECT_TRUE(world.loadSceneNow(name)) << name;
    world.step(1.0 / 60.0);
  }
  void draw() { renderer.render(world, true); }
  SDL_Color at(int x, int y) const { return target.pixel(x, y); }
  // Pixels of `region` for which `test` holds.
  template <class Test>
  int count(SDL_Rect region, Test test) const {
    int n = 0;
    for (int y = region.y; y < region.y + region.h; ++y) {
      for (int x = region.x; x < region.x + region.w; ++x) {
        n += test(at(x, y)) ? 1 : 0;
      }
    }
    return n;
  }
};

bool greenest(SDL_Color c) {
  return c.g > c.r + 40 && c.g > c.b + 40;
}
bool reddest(SDL_Color c) {
  return c.r > c.g + 40 && c.r > c.b + 40;
}
bool bluest(SDL_Color c) {
  return c.b > c.r + 40 && c.b > c.g + 40;
}
bool bright(SDL_Color c) {
  return c.r + c.g + c.b > 3 * 128;
}
bool near(SDL_Color c, int r, int g, int b, int tolerance) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}

TEST(SdlRenderer, NearerBoxOccludesTheWallWhateverTheFileOrder) {
  Scene s("Occlusion");
  ASSERT_TRUE(s.target.ok()) << s.target.error();
  s.draw();
  // The box comes first in the file; drawn far to near, it still hides the wall's middle.
  SDL_Rect middle{kWidth / 2 - 10, kHeight / 2 - 10, 20, 20};
  EXPECT_EQ(s.count(middle, greenest), 400);
  SDL_Rect corner{0, 0, 20, 20};
  EXPECT_EQ(s.count(corner, reddest), 400);
}

TEST(SdlRenderer, AFlatPieceJustInFrontOfAPanelShowsAwayFromTheMiddle) {
  // The spot lies a little in front of the panel but far to its side, so its centre is
  // farther from the eye than the panel's: the order must follow depth along the view.
  Scene s("Decal");
  s.draw();
  const engine::Vec3 spot = engine::Camera::mainCamera(s.world)->worldToScreenPoint({3, 0, 4.9});
  const int x = static_cast<int>(spot.x);
  const int y = kHeight - static_cast<int>(spot.y);
  EXPECT_EQ(s.count({x - 3, y - 3, 6, 6}, greenest), 36);
  EXPECT_EQ(s.count({kWidth / 2 - 3, kHeight / 2 - 3, 6, 6}, reddest), 36);
}

TEST(SdlRenderer, BackgroundQueueShellNeverHidesWhatStandsInIt) {
  Scene s("Shell");
  s.draw();
  // The floor's centre is nearer the camera than the box, but its background queue draws it
  // first, so the lower half of the box, which lies over the floor on screen, shows.
  SDL_Rect boxLowerHalf{kWidth / 2 - 5, kHeight / 2 + 8, 10, 10};
  EXPECT_EQ(s.count(boxLowerHalf, greenest), 100);
  // The floor runs on behind the camera: clipped at the near plane, it still covers the
  // bottom of the screen.
  SDL_Rect bottom{0, kHeight - 10, kWidth, 10};
  EXPECT_EQ(s.count(bottom, bluest), kWidth * 10);
  // Above the horizon nothing is drawn.
  EXPECT_TRUE(near(s.at(kWidth / 2, 5), 0, 0, 0, 0));
}

TEST(SdlRenderer, SkyGradientFillsTheBackgroundFromTheBottomUp) {
  Scene s("Sky");
  s.world.renderSettings().skybox = s.world.materials().load("Materials/Sky");
  s.draw();
  EXPECT_EQ(s.count({0, kHeight - 4, kWidth, 4}, [](SDL_Color c) { return near(c, 0, 0, 255, 8); }),
            kWidth * 4);
  EXPECT_EQ(s.count({0, 0, kWidth, 4}, [](SDL_Color c) { return near(c, 255, 128, 0, 8); }),
            kWidth * 4);
  EXPECT_TRUE(near(s.at(kWidth / 3, kHeight / 2), 128, 64, 128, 10));
  // The sky leaves no row bare, whatever the height; the picture is not cleared beneath it.
  for (int height : {479, 481, 7}) {
    Scene odd("Sky", 33, height);
    odd.world.renderSettings().skybox = odd.world.materials().load("Materials/Sky");
    odd.draw();
    EXPECT_EQ(odd.count({0, 0, 33, height}, [](SDL_Color c) { return c.r + c.g + c.b == 0; }), 0)
        << height;
  }
}

TEST(SdlRenderer, NightSkyShowsItsMoonAndStarsAboveTheirLine) {
  Scene s("Sky");
  s.world.renderSettings().skybox = s.world.materials().load("Materials/NightSky");
  s.draw();
  // The moon: white at its centre (x 0.5, y 0.75 from the bottom, radius 0.05 of 480 = 24 px),
  // a glow lighter than the sky just outside its disc, the plain sky far from it.
  const int cx = kWidth / 2;
  const int cy = kHeight / 4;
  EXPECT_TRUE(near(s.at(cx, cy), 255, 255, 255, 2));
  EXPECT_TRUE(near(s.at(cx + 20, cy), 255, 255, 255, 2));
  const SDL_Color glow = s.at(cx + 30, cy);
  EXPECT_GT(glow.r, 8);
  EXPECT_LT(glow.r, 128);
  auto isSky = [](SDL_Color c) { return near(c, 0, 0, 16, 1); };
  // Stars only above half the height, none below; a few dozen away from the moon.
  EXPECT_EQ(s.count({0, kHeight / 2 + 1, kWidth, kHeight / 2 - 1},
                    [&](SDL_Color c) { return !isSky(c); }),
            0);
  auto star = [&](SDL_Color c) { return !isSky(c) && c.r > 60; };
  const int above = s.count({0, 0, kWidth, cy - 60}, star) +
                    s.count({0, cy + 60, kWidth, kHeight / 2 - cy - 60}, star);
  EXPECT_GT(above, 20);
  // The same stars every frame.
  std::vector<int> first;
  for (int y = 0; y < kHeight / 2; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      first.push_back(star(s.at(x, y)) ? 1 : 0);
    }
  }
  s.draw();
  size_t i = 0;
  int moved = 0;
  for (int y = 0; y < kHeight / 2; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      moved += first[i++] != (star(s.at(x, y)) ? 1 : 0) ? 1 : 0;
    }
  }
  EXPECT_EQ(moved, 0);
}

TEST(SdlRenderer, BlackAmbientDarkensAWhiteBox) {
  struct Case {
    engine::Color ambient;
    int minimum;
    int maximum;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 250, 255},
      // The face toward the camera gets only the directional light's share.
      {{0, 0, 0, 1}, 40, 160},
  };
  for (const Case& c : cases) {
    Scene s("WhiteBox");
    s.world.renderSettings().ambientSkyColor = c.ambient;
    s.draw();
    SDL_Color centre = s.at(kWidth / 2, kHeight / 2);
    EXPECT_GE(centre.r, c.minimum) << "ambient " << c.ambient.r;
    EXPECT_LE(centre.r, c.maximum) << "ambient " << c.ambient.r;
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
  }
}

TEST(SdlRenderer, UnlitOutlineSolidShowsItsColourAtItsAlpha) {
  Scene s("WhiteBox");
  auto* box = s.world.findObject("Box")->getComponent<engine::MeshRenderer>();
  box->setEnabled(false);
  s.draw();
  const SDL_Color behind = s.at(kWidth / 2, kHeight / 2);
  box->setEnabled(true);
  box->unlit = true;
  box->setColor({1, 0, 0, 50.0f / 255.0f});  // a collider outline's red
  s.world.renderSettings().ambientSkyColor = {0, 0, 0, 1};  // unlit: the ambient plays no part
  s.draw();
  const SDL_Color seen = s.at(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(seen.r, behind.r * 205 / 255 + 50, 6);
  EXPECT_NEAR(seen.g, behind.g * 205 / 255, 6);
  EXPECT_NEAR(seen.b, behind.b * 205 / 255, 6);
}

TEST(SdlRenderer, WiderFieldOfViewShowsMore) {
  struct Case {
    float fieldOfView;
    bool sideBoxSeen;
  };
  for (const Case& c : {Case{30.0f, false}, Case{90.0f, true}}) {
    Scene s("SideBox");
    engine::Camera::mainCamera(s.world)->fieldOfView = c.fieldOfView;
    s.draw();
    int side = s.count({kWidth / 2, 0, kWidth / 2, kHeight}, greenest);
    EXPECT_EQ(side > 100, c.sideBoxSeen) << c.fieldOfView << ": " << side;
    int centre = s.count({0, 0, kWidth, kHeight}, reddest);
    EXPECT_GT(centre, 20) << c.fieldOfView;
  }
  // The centre sphere looks smaller through the wider view.
  Scene narrow("SideBox");
  Scene wide("SideBox");
  engine::Camera::mainCamera(wide.world)->fieldOfView = 90.0f;
  narrow.draw();
  wide.draw();
  EXPECT_GT(narrow.count({0, 0, kWidth, kHeight}, reddest),
            2 * wide.count({0, 0, kWidth, kHeight}, reddest));
}

TEST(SdlRenderer, TranslucentImageBlendsOverWhatIsBehind) {
  Scene s("Ui");
  s.draw();
  // White at alpha 50/255 over the black clear colour.
  EXPECT_EQ(
      s.count({0, 0, kWidth, kHeight / 2 - 2}, [](SDL_Color c) { return near(c, 50, 50, 50, 2); }),
      kWidth * (kHeight / 2 - 2));
  EXPECT_TRUE(near(s.at(kWidth / 2, kHeight / 2 + 40), 0, 0, 0, 0));
}

// A plain translucent rectangle is sent to SDL in bands a few rows high; the picture must be the
// one the whole rectangle drawn as two triangles gives, wherever its edges fall.
TEST(SdlRenderer, PlainRectangleInBandsDrawsTheSamePixelsAsInOnePiece) {
  struct Case {
    const char* name;
    engine::Vec2 position;
    engine::Vec2 sizeDelta;
  };
  const Case cases[] = {
      {"the whole screen", {0.0f, 0.0f}, {0.0f, 0.0f}},
      {"edges between pixels", {3.3f, -7.7f}, {-101.5f, -33.3f}},
      {"partly above the top", {0.0f, 700.0f}, {-20.0f, 0.0f}},
      {"partly below the bottom", {11.0f, -750.0f}, {0.0f, 0.0f}},
      {"thinner than a band", {0.0f, 0.0f}, {-300.0f, -941.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s("Ui");
    s.world.findObject("Canvas/Message")->setActive(false);
    s.world.findObject("Canvas/Icons")->setActive(false);
    engine::RectTransform& rect = *s.world.findObject("Canvas/Veil")->transform().rect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.sizeDelta;
    s.world.step(1.0 / 60.0);
    s.draw();

    // The rectangle the bands make up, and each band's height.
    const platform::SdlRenderer::Frame& frame = s.renderer.lastFrame();
    ASSERT_EQ(static_cast<int>(frame.batches.size()), frame.meshBatches + 1);
    const platform::SdlRenderer::Batch& batch = frame.batches.back();
    ASSERT_GT(batch.vertexCount, 0);
    SDL_FRect box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < batch.vertexCount; i += 3) {
      float top = 1e9f;
      float bottom = -1e9f;
      for (int k = 0; k < 3; ++k) {
        const SDL_FPoint p =
            frame.vertices[static_cast<size_t>(batch.firstVertex + i + k)].position;
        box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.w, p.x),
               std::max(box.h, p.y)};
        top = std::min(top, p.y);
        bottom = std::max(bottom, std::min(p.y, static_cast<float>(kHeight)));
      }
      EXPECT_LE(bottom - std::max(top, 0.0f), 32.0f);
    }

    platform::OffscreenTarget reference(kWidth, kHeight);
    SDL_Renderer& r = reference.renderer();
    SDL_SetRenderDrawColor(&r, 0, 0, 0, 255);
    SDL_RenderClear(&r);
    SDL_SetRenderDrawBlendMode(&r, SDL_BLENDMODE_BLEND);
    const SDL_Color color = frame.vertices[static_cast<size_t>(batch.firstVertex)].color;
    const SDL_Vertex whole[6] = {{{box.x, box.h}, color, {0, 1}}, {{box.w, box.h}, color, {1, 1}},
                                 {{box.w, box.y}, color, {1, 0}}, {{box.x, box.h}, color, {0, 1}},
                                 {{box.w, box.y}, color, {1, 0}}, {{box.x, box.y}, color, {0, 0}}};
    SDL_RenderGeometry(&r, nullptr, whole, 6, nullptr, 0);
    SDL_RenderPresent(&r);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const SDL_Color a = s.at(x, y);
        const SDL_Color b = reference.pixel(x, y);
        differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0);
    // Something was drawn at all: the veil lightens pixels.
    EXPECT_GT(s.count({0, 0, kWidth, kHeight}, [](SDL_Color p) { return p.r > 0; }), 0);
  }
}

TEST(SdlRenderer, AtlasSpriteShowsItsOwnRectangle) {
  Scene s("Ui");
  s.draw();
  // The icon's sprite is the blue half of the atlas: no red from the other half bleeds in.
  SDL_Rect icon{14, 316, 40, 40};
  EXPECT_EQ(s.count(icon, [](SDL_Color c) { return near(c, 20, 40, 230, 4); }), 40 * 40);
}

TEST(SdlRenderer, JapaneseTextLeavesGlyphsInsideItsRectangle) {
  Scene s("Ui");
  ASSERT_TRUE(s.renderer.hasFont());
  s.draw();
  // The message's rectangle: 10 to 260 across, rows 360 to 460 (20 px above the bottom).
  int glyphs = s.count({10, 360, 250, 100}, bright);
  EXPECT_GT(glyphs, 300);
  // The text wraps inside its width onto a second line, and nothing spills below it.
  EXPECT_GT(s.count({10, 360 + 20, 250, 20}, bright), 20);
  EXPECT_EQ(s.count({0, 461, kWidth, kHeight - 461}, bright), 0);
  EXPECT_EQ(s.count({261, 360, kWidth - 261, 100}, bright), 0);
}

TEST(SdlRenderer, UnchangedTextIsNotRasterisedAgain) {
  Scene s("Ui");
  ASSERT_TRUE(s.renderer.hasFont());
  auto* text = s.world.findObject("Canvas/Message")->getComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  s.renderer.render(s.world);
  EXPECT_EQ(s.renderer.textsRasterised(), 1u);
  // A new colour is applied when drawing.
  text->tint = {1, 0, 0, 1};
  EXPECT_TRUE(s.renderer.render(s.world));
  EXPECT_EQ(s.renderer.textsRasterised(), 1u);
  EXPECT_GT(s.count({10, 360, 250, 100}, reddest), 300);
  text->text = "鍵を使った。";
  EXPECT_TRUE(s.renderer.render(s.world));
  EXPECT_EQ(s.renderer.textsRasterised(), 2u);
  // Many sizes, as while a window is resized, and back: the text still draws.
  for (int size = 10; size < 60; ++size) {
    text->fontSize = size;
    s.renderer.render(s.world);
  }
  text->fontSize = 32;
  s.draw();
  EXPECT_GT(s.count({10, 360, 250, 100}, reddest), 100);
}

TEST(SdlRenderer, AMessageTypedOutKeepsFewOfItsBeginnings) {
  Scene s("Ui");
  ASSERT_TRUE(s.renderer.hasFont());
  auto* text = s.world.findObject("Canvas/Message")->getComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  text->fontSize = 24;
  std::string message;
  for (int i = 0; i < 12; ++i) {
    message += "The clock in the hall stopped at four. ";
  }
  // One more character a frame, each a text of its own, as a message is typed out.
  size_t largest = 0;
  for (size_t n = 1; n <= message.size(); ++n) {
    text->text = message.substr(0, n);
    ASSERT_TRUE(s.renderer.render(s.world));
    largest = std::max(largest, s.renderer.textBytesHeld());
  }
  EXPECT_EQ(s.renderer.textsRasterised(), message.size());
  // Far fewer bytes than every beginning together, and the whole message still drawn.
  EXPECT_LE(largest, platform::TextCache::kKeptBytes + 270 * 480 * 4);
  EXPECT_GT(s.count({10, 360, 250, 100}, bright), 300);
}

TEST(SdlRenderer, TextTurnsWithItsRotatedRectangle) {
  // The label's 200 × 40 rectangle is centred on the screen; turned a quarter it stands 40 wide
  // and 200 tall. The parts of each box outside their shared centre square:
  const SDL_Rect wideSides[] = {{kWidth / 2 - 100, kHeight / 2 - 20, 80, 40},
                                {kWidth / 2 + 20, kHeight / 2 - 20, 80, 40}};
  const SDL_Rect tallEnds[] = {{kWidth / 2 - 20, kHeight / 2 - 100, 40, 80},
                               {kWidth / 2 - 20, kHeight / 2 + 20, 40, 80}};
  struct Case {
    float degrees;
    bool upright;
  };
  for (const Case& c : {Case{0, true}, Case{90, false}, Case{-90, false}, Case{180, true}}) {
    Scene s("RotatedText");
    ASSERT_TRUE(s.renderer.hasFont());
    s.world.findObject("Canvas/Label")->transform().setLocalEulerAngles({0, 0, c.degrees});
    s.draw();
    int wide = 0;
    int tall = 0;
    for (int i = 0; i < 2; ++i) {
      wide += s.count(wideSides[i], bright);
      tall += s.count(tallEnds[i], bright);
    }
    if (c.upright) {
      EXPECT_GT(wide, 100) << c.degrees;
      EXPECT_EQ(tall, 0) << c.degrees;
    } else {
      EXPECT_GT(tall, 100) << c.degrees;
      EXPECT_EQ(wide, 0) << c.degrees;
    }
  }
}

TEST(SdlRenderer, NestedCanvasOverridingSortingDrawsInItsOwnTurn) {
  // The back canvas (order 0) holds a panel canvas (order 10) with a half-white veil over the
  // left three quarters; the later front canvas (order 5) covers the right half in blue.
  const SDL_Rect overlap{kWidth / 2 + 5, kHeight / 4 + 10, kWidth / 4 - 10, kHeight / 2 - 20};
  const SDL_Rect veilOnly{5, kHeight / 4 + 10, kWidth / 2 - 10, kHeight / 2 - 20};
  const int pixels = overlap.w * overlap.h;
  for (bool overrideSorting : {true, false}) {
    Scene s("NestedCanvas");
    s.world.findObject("Back/Panel")->getComponent<engine::Canvas>()->overrideSorting =
        overrideSorting;
    s.draw();
    if (overrideSorting) {
      EXPECT_EQ(s.count(overlap, [](SDL_Color c) { return near(c, 128, 128, 255, 3); }), pixels);
    } else {
      EXPECT_EQ(s.count(overlap, [](SDL_Color c) { return near(c, 0, 0, 255, 0); }), pixels);
    }
    // Drawn once only, not again with its parent's tree: half white over black.
    EXPECT_EQ(s.count(veilOnly, [](SDL_Color c) { return near(c, 128, 128, 128, 3); }),
              veilOnly.w * veilOnly.h)
        << overrideSorting;
  }
}

// A content folder made for one test: a scene of two labels with the same text, "Plain" in
// the default font and "Named" in the font its case names, and font files under Fonts/.
struct FontFolder {
  std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) /
      ("fonts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  // A font whose Latin letters are wider than the default font's proportional ones: the
  // monospaced cut of the same family.
  std::filesystem::path wide;

  FontFolder() {
    if (std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")) {
      wide = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    }
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Fonts" / "Sub");
    write("Scenes/Labels.json", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Plain", "parent": 1,
       "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [5, -20], "sizeDelta": [260, 60]},
       "components": [{"type": "Text", "text": "iiiiiiiiiiiiiiii", "fontSize": 28}]},
      {"id": 3, "name": "Named", "parent": 1,
       "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [5, -120], "sizeDelta": [260, 60]},
       "components": [{"type": "Text", "text": "iiiiiiiiiiiiiiii", "fontSize": 28}]}]})");
    write("Fonts/Broken.ttf", "not a font");
    if (!wide.empty()) {
      for (const char* copy : {"Fonts/Wide.ttf", "Fonts/Book.otf", "Fonts/Sub/Wide.ttf"}) {
        std::filesystem::copy_file(wide, root / copy);
      }
    }
  }
  ~FontFolder() { std::filesystem::remove_all(root); }
  void write(const char* path, const std::string& text) const {
    std::ofstream(root / path, std::ios::binary) << text;
  }
};

// One past the rightmost bright column of `band`, from its left edge (0: none).
int rightEdge(const Scene& s, SDL_Rect band) {
  for (int x = band.x + band.w - 1; x >= band.x; --x) {
    if (s.count({x, band.y, 1, band.h}, bright) > 0) {
      return x + 1 - band.x;
    }
  }
  return 0;
}

TEST(SdlRenderer, TextsUseTheFontTheyNameOrSayWhyNot) {
  FontFolder folder;
  if (folder.wide.empty()) {
    GTEST_SKIP() << "no second font on this system";
  }
  struct Case {
    const char* font;
    bool named;  // drawn in the wide font rather than the default one
    const char* problem;
  };
  const Case cases[] = {
      {"", false, nullptr},
      {"Wide", true, nullptr},
      {"Book", true, nullptr},  // OpenType when there is no .ttf
      {"Missing", false, "neither Fonts/Missing.ttf nor Fonts/Missing.otf exists"},
      {"Broken", false, "Fonts/Broken.ttf does not open as a font"},
      // Both would reach the wide font's file were they not refused.
      {"../Fonts/Wide", false, "is not a plain file name under Fonts/"},
      {"Sub/Wide", false, "is not a plain file name under Fonts/"},
  };
  for (const Case& c : cases) {
    Scene s("Labels", kWidth, kHeight, folder.root.string());
    ASSERT_TRUE(s.renderer.hasFont());
    s.world.findObject("Canvas/Named")->getComponent<engine::Text>()->font = c.font;
    for (int frame = 0; frame < 3; ++frame) {
      s.draw();
    }
    const int plain = rightEdge(s, {0, 20, kWidth, 60});
    const int named = rightEdge(s, {0, 120, kWidth, 60});
    ASSERT_GT(plain, 40) << c.font;
    if (c.named) {
      EXPECT_GT(named, plain * 5 / 4) << c.font;
    } else {
      EXPECT_EQ(named, plain) << c.font;
    }
    const auto& reported = s.world.diagnostics().entries();
    if (c.problem == nullptr) {
      EXPECT_TRUE(reported.empty()) << c.font << ": " << reported.front().what;
      continue;
    }
    // Once, however many frames draw it, naming the object and the font.
    ASSERT_EQ(reported.size(), 1u) << c.font;
    EXPECT_EQ(reported[0].where, "Scenes/Labels.json: object \"Named\", Text, field font");
    EXPECT_NE(reported[0].what.find("font \"" + std::string(c.font) + "\""), std::string::npos)
        << reported[0].what;
    EXPECT_NE(reported[0].what.find(c.problem), std::string::npos) << reported[0].what;
  }
}

TEST(SdlRenderer, StillFrameIsNotDrawnAgain) {
  Scene s("Occlusion");
  EXPECT_TRUE(s.renderer.render(s.world));
  EXPECT_FALSE(s.renderer.render(s.world));
  EXPECT_FALSE(s.renderer.render(s.world));
  EXPECT_EQ(s.renderer.framesDrawn(), 1u);
  s.world.findObject("Box")->transform().setLocalPosition({0.5f, 0.0f, 0.0f});
  EXPECT_TRUE(s.renderer.render(s.world));
  // Forced (the window was exposed): drawn although nothing moved.
  EXPECT_TRUE(s.renderer.render(s.world, true));
  EXPECT_EQ(s.renderer.framesDrawn(), 3u);
}

TEST(SdlRenderer, CameraCanvasFillsTheViewUnderOverlays) {
  Scene s("CameraCanvas");
  s.draw();
  // The camera canvas stands in front of the wall and fills the camera's view; its element
  // covers the left half. The overlay lies on top although its sorting order is lower.
  EXPECT_EQ(s.count({2, 60, kWidth / 2 - 4, kHeight - 62}, bluest),
            (kWidth / 2 - 4) * (kHeight - 62));
  EXPECT_EQ(s.count({kWidth / 2 + 2, 60, kWidth / 2 - 4, kHeight - 62}, reddest),
            (kWidth / 2 - 4) * (kHeight - 62));
  EXPECT_EQ(s.count({0, 0, kWidth, 46}, [](SDL_Color c) { return near(c, 255, 255, 255, 0); }),
            kWidth * 46);
}

TEST(SdlRenderer, MaterialTextureMapsOntoTheMeshTheRightWayRound) {
  Scene s("Painted");
  s.world.renderSettings().ambientSkyColor = {1, 1, 1, 1};
  s.draw();
  // The atlas image is red on its left half and blue on its right.
  auto red = [](SDL_Color c) { return near(c, 230, 20, 20, 4); };
  auto blue = [](SDL_Color c) { return near(c, 20, 40, 230, 4); };
  EXPECT_EQ(s.count({kWidth / 2 - 40, kHeight / 2 - 20, 30, 40}, red), 30 * 40);
  EXPECT_EQ(s.count({kWidth / 2 + 10, kHeight / 2 - 20, 30, 40}, blue), 30 * 40);
  // The quad behind is turned away from the camera: culled, it leaves the background bare.
  EXPECT_TRUE(near(s.at(2, 2), 0, 0, 0, 0));
  EXPECT_EQ(s.renderer.lastFrame().meshBatches, 1);
}

TEST(SdlRenderer, MeshesAreBatchedOnePerQueue) {
  Scene s("Shell");
  s.draw();
  // The floor's background queue and the box's geometry queue.
  EXPECT_EQ(s.renderer.lastFrame().meshBatches, 2);
}

}  // namespace
