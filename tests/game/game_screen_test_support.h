#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/file_system.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/script_targets.h"
#include "tests/support/content_copy.h"

namespace gamescreen_test {

constexpr double kFrame = 1.0 / 60.0;

/// Copies every file under `dir` into `files`, named by its path below `dir`.
inline void addTree(engine::MemoryFileSystem& files, const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.add(std::filesystem::relative(entry.path(), dir).generic_string(), std::move(bytes));
  }
}

/// The real game screen over the fixture maps and tables of tests/fixtures/game_screen: the
/// home scene's root and audio manager, a fresh record (or the stored one), then GameScene.
struct GameWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::HeadlessAudio audio{files};
  engine::World world{files, store, services};

  /// The starter game with the fixtures over it; with `fixtures` false, the content of
  /// `content` alone (the starter game unless told).
  explicit GameWorld(bool fixtures = true, const std::string& content = testcontent::starterDir()) {
    addTree(files, content);
    if (fixtures) {
      addTree(files, std::string(MERIVANE_TEST_FIXTURES) + "/game_screen");
    }
    world.setAudio(&audio);
    game::registerGameComponents(world.registry());
    world.loadSceneNow("HomeScene");
    events().initList();
    saves().newData();
  }

  game::MyAppCommon& root() const { return *game::MyAppCommon::m_instance; }
  game::EscapeEventDataManager& events() const { return *root().escapeEventDataManager(); }
  game::GameSaveDataManager& saves() const { return *root().gameSaveDataManager(); }
  game::GameSaveData& record() const { return *saves().gameSaveData(); }
  game::GameUICommon& ui() const { return *game::GameUICommon::g_instance; }
  /// The game status as its number (0 play, 1 event).
  int status() const { return static_cast<int>(ui().gameStatus()); }
  game::GameSceneCameraCommon& camera() const {
    return *ui().myCameraObj->getComponent<game::GameSceneCameraCommon>();
  }
  game::MapCommonBase* map() const {
    return ui().nowMapObj ? ui().nowMapObj->getComponent<game::MapCommonBase>() : nullptr;
  }

  /// Loads GameScene with `startMapNo` = `mapNo` and runs until the map has started.
  void startGame(int mapNo = 1) {
    record().startMapNo = mapNo;
    ASSERT_TRUE(world.loadSceneNow("GameScene"));
    step(2);
    ASSERT_NE(map(), nullptr) << "Map" << mapNo << "Scene did not load";
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(kFrame);
    }
  }
  /// Whole frames until `s` seconds of game time have passed.
  void seconds(double s) {
    const double until = world.timeSeconds() + s - 1e-9;
    while (world.timeSeconds() < until) {
      world.step(kFrame);
    }
  }

  engine::GameObject& object(const std::string& path) const {
    engine::GameObject* found = world.findObject(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  game::EventSpriteCommon& sprite(const std::string& path) const {
    return *object(path).getComponent<game::EventSpriteCommon>();
  }

  /// Presses where `path`'s centre shows through the main camera, then releases: the real
  /// input path (UI first, then colliders).
  void tap(const std::string& path) {
    const engine::Vec3 at =
        engine::Camera::mainCamera(world)->worldToScreenPoint(object(path).transform().position());
    world.input().press({at.x, at.y});
    step();
    world.input().release({at.x, at.y});
    step();
  }
  /// Presses and releases on the centre of a UI element, seen through its canvas's camera
  /// (or the screen, for an overlay), as the headless driver's `click` does.
  void click(const std::string& path) {
    engine::Vec2 at;
    std::string why;
    ASSERT_TRUE(platform::clickPoint(world, object(path), at, why)) << path << ": " << why;
    world.input().press(at);
    step();
    world.input().release(at);
    step();
  }

  /// The state of `eventNo` (its current row's count), or -1 when it has none.
  int state(int eventNo) const {
    game::EscapeEventDataPtr row = events().getEventDataSaveFlag(eventNo);
    return row ? row->eventCount : -1;
  }
  void setState(int eventNo, int count) const {
    events().setEventDataSaveFlag(*events().getEventDataCount(eventNo, count));
  }
  /// Gives the game camera the named states (a one-second clip each).
  void cameraStates(std::initializer_list<const char*> names) const {
    auto* player = ui().myCameraObj->getComponent<engine::AnimationPlayer>();
    for (const char* name : names) {
      player->addState(name, "Anim/Own/Camera");
    }
  }
  std::string cameraState() const {
    return ui().myCameraObj->getComponent<engine::AnimationPlayer>()->currentStateName();
  }
  /// Whether a diagnostic's text contains `text`.
  bool diagnosed(const std::string& text) {
    for (const engine::Diagnostic& d : world.diagnostics().entries()) {
      if (d.what.find(text) != std::string::npos || d.where.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  /// The number of log entries playing `clip` since `from`.
  int plays(const std::string& clip, size_t from = 0) const {
    int n = 0;
    for (size_t i = from; i < audio.log().size(); ++i) {
      n += audio.log()[i].clip == clip ? 1 : 0;
    }
    return n;
  }
  bool enabledCollider(const std::string& path) const {
    auto* box = object(path).getComponent<engine::BoxCollider>();
    return box != nullptr && box->enabled();
  }
  std::vector<int> carried() const {
    std::vector<int> ids;
    for (const auto& item : ui().getItemList) {
      ids.push_back(item->itemId);
    }
    return ids;
  }
};

}  // namespace gamescreen_test
