/*
 * Checks that tap marks clean themselves up even when their animation is broken. Each case
 * prepares the in-memory content, whole or with one file damaged, then starts the game and presses
 * through the world's input. Marks are counted after one tap, and again after a thousand more.
 */
#include "game/game_ui/game_touch_mark.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

int marksIn(const engine::World& world) {
  int n = 0;
  for (const auto& object : world.objects()) {
    n += !object->isDestroyed() && object->name() == "TouchMark" ? 1 : 0;
  }
  return n;
}

// A tap mark whose animation cannot play, or plays without ever calling its end, still goes:
// a thousand presses leave no object behind.
TEST(TouchMark, AMarkThatCannotPlayStillGoes) {
  struct Case {
    const char* name;
    std::function<void(engine::MemoryFileSystem&)> breakIt;
    bool shows;  // whether the mark shows for a frame at all
  };
  const Case cases[] = {
      {"as shipped", [](engine::MemoryFileSystem&) {}, true},
      {"clip missing", [](engine::MemoryFileSystem& f) { f.remove("Anim/TouchMark/Touch.json"); },
       false},
      {"clip not JSON",
       [](engine::MemoryFileSystem& f) { f.add("Anim/TouchMark/Touch.json", "{"); }, false},
      {"clip without its end",
       [](engine::MemoryFileSystem& f) {
         // A valid clip with nothing in it to call the mark's end, so the mark shows and has to go
         // by its time limit.
         f.add("Anim/TouchMark/Touch.json", R"({"duration": 0.4, "curves": []})");
       },
       true},
      {"looping clip without its end",
       [](engine::MemoryFileSystem& f) {
         f.add("Anim/TouchMark/Touch.json", R"({"duration": 0.4, "wrap": "loop", "curves": []})");
       },
       true},
      {"no animation",
       [](engine::MemoryFileSystem& f) {
         f.add("Prefabs/TouchMark.json",
               R"({"objects": [{"id": 1, "name": "TouchMark", "components": [)"
               R"({"type": "Image", "raycastTarget": false}, {"type": "GameTouchMark"}]}]})");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld t;
    // This comes before the game starts, so the marks are made from the changed content.
    c.breakIt(t.files);
    t.startGame(1);
    t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
    t.world.input().press({500.0f, 1000.0f});
    t.step();
    t.world.input().release({500.0f, 1000.0f});
    t.step();
    // Only two frames have run since the press, about 0.03 s, so a mark on a 0.4 s clip is still
    // there.
    EXPECT_EQ(marksIn(t.world), c.shows ? 1 : 0) << "a mark that can play shows";
    for (int i = 0; i < 1000; ++i) {
      const engine::Vec2 at{100.0f + static_cast<float>(i % 9) * 100.0f, 1000.0f};
      t.world.input().press(at);
      t.step();
      t.world.input().release(at);
      t.step();
    }
    // The wait starts after the last release, so even the newest mark has outlived its limit.
    t.seconds(game::GameTouchMark::kLongestSeconds + 0.1);
    EXPECT_EQ(marksIn(t.world), 0);
  }
}

}  // namespace
