#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/file_system.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/my_ad_reward.h"
#include "game/app/game_components.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/script_targets.h"
#include "platform/posix/posix_file_system.h"
#include "tests/game/content_test_support.h"
#include "tests/support/content_copy.h"

namespace menus_test {

inline constexpr double kFrame = 1.0 / 60.0;

/// The stand-in game screen's side of the rewarded placement: shows or hides its hint button.
inline void fixtureHintButton(engine::World& world, bool visible) {
  if (engine::GameObject* button = world.findObject("GameUI/HintBtn")) {
    button->setActive(visible);
  }
}

/// A world over the real menu scenes, fade clips, settings and ending sprites, small tables, the
/// stand-in game screen, and a simulated ad network (online, fill, 1 s latency unless changed).
struct MenuWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::SimulatedAdNetwork network{{true, true, 1.0}};
  engine::World world{files, store, services};

  // The stand-in game screen has no controller: the placement talks to its button instead.
  game::MyAdReward::HintButtonHook realHintButton_ = game::MyAdReward::hintButtonVisible;

  explicit MenuWorld(engine::SystemLanguage language = engine::SystemLanguage::English)
      : services(language) {
    platform::PosixFileSystem real(testcontent::starterDir());
    for (const char* path :
         {"Scenes/HomeScene.json", "Scenes/AlertScene.json", "Scenes/InfoScene.json",
          "Scenes/EndScene.json", "Anim/Home/HomeFade.json", "Anim/Home/h_fade1.json",
          "Anim/Home/h_fade2.json", "Settings/GameSettings.json", "Sprite/EndSpriteAtlas.json",
          "Sprite/EndSpriteAtlas.png"}) {
      files.add(path, real.readFile(path).value_or(""));
    }
    platform::PosixFileSystem fixtures(std::string(MERIVANE_TEST_FIXTURES) + "/menus");
    for (const char* path : {"Scenes/GameScene.json", "Scenes/HintScene.json"}) {
      files.add(path, fixtures.readFile(path).value_or(""));
    }
    files.add("CsvFile/EventList.csv",
              std::string(content_test::kEventHeader) + content_test::eventLine(1, 0, true) +
                  content_test::eventLine(1, 1, false) + content_test::eventLine(2, 0, true));
    files.add("CsvFile/ItemList.csv", "itemId,imgNo,useNo,name\n1,1,1,key\n");
    files.add("CsvFile/SpeakList.csv",
              "event_no,id_no,count_no,color_no,back_img_no,sentence\n4,1,1,0,0,hello\n");
    files.add("CsvFile/HintList.csv", "id_no,count_no,disp_no,sentence\n1,1,1,look\n");
    files.add("CsvFile/en/ItemList.csv", "itemId,name\n1,key\n");
    files.add("CsvFile/en/SpeakList.csv", "event_no,id_no,count_no,sentence\n4,1,1,hello\n");
    files.add("CsvFile/en/HintList.csv", "id_no,count_no,sentence\n1,1,look\n");
    world.setAds(&network);
    game::registerGameComponents(world.registry());
    game::MyAdReward::hintButtonVisible = &fixtureHintButton;
  }
  ~MenuWorld() { game::MyAdReward::hintButtonVisible = realHintButton_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.step(kFrame);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  /// Loads the home screen as a run starts and lets it start.
  void startHome() {
    ASSERT_TRUE(world.loadSceneNow("HomeScene"));
    frames(1);
  }

  /// Clicks the UI element at `path` as a finger does (press, frame, release, frame).
  void click(const std::string& path) {
    engine::GameObject* object = platform::findByPath(world, path);
    ASSERT_NE(object, nullptr) << path;
    engine::Vec2 point;
    std::string why;
    ASSERT_TRUE(platform::clickPoint(world, *object, point, why)) << path << ": " << why;
    world.input().press(point);
    world.step(kFrame);
    world.input().release(point);
    world.step(kFrame);
  }

  bool sceneLoaded(std::string_view name) const {
    for (const engine::LoadedScene& scene : world.loadedScenes()) {
      if (scene.name == name) {
        return true;
      }
    }
    return false;
  }

  bool active(const std::string& path) {
    engine::GameObject* object = platform::findByPath(world, path);
    return object != nullptr && object->activeInHierarchy();
  }

  /// The text of the first `Text` of the object at `path`, or "<none>".
  std::string text(const std::string& path) {
    engine::GameObject* object = platform::findByPath(world, path);
    auto* label = object ? object->getComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
  }
  engine::Color textColor(const std::string& path) {
    engine::GameObject* object = platform::findByPath(world, path);
    auto* label = object ? object->getComponent<engine::Text>() : nullptr;
    return label ? label->color() : engine::Color{0, 0, 0, 0};
  }

  /// The id of the last advertisement of `format` the network still knows, or 0.
  int lastAd(engine::AdFormat format) const {
    int id = 0;
    for (const auto& ad : network.advertisements()) {
      if (ad.format == format) {
        id = ad.id;
      }
    }
    return id;
  }
  platform::SimulatedAdState adState(int id) const {
    for (const auto& ad : network.advertisements()) {
      if (ad.id == id) {
        return ad.state;
      }
    }
    return platform::SimulatedAdState::Closed;
  }

  std::string diagnosticsText() {
    std::string out;
    for (const auto& d : world.diagnostics().entries()) {
      out += d.where + " / " + d.what + "\n";
    }
    return out;
  }
};

}  // namespace menus_test
