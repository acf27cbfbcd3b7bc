// Tall phones: every tappable object of every view of every map shows on screens from 9:16 to
// 9:21 and lies clear of the game screen's buttons and item bar. Run in CI with the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/ui.h"
#include "game/core/defines_common.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

// The map numbers that have a scene in the content.
std::vector<int> contentMaps() {
  std::vector<int> maps;
  for (int map = 1; map <= 99; ++map) {
    if (std::filesystem::exists(std::string(MERIVANE_SOURCE_RESOURCES) + "/Scenes/Map" +
                                std::to_string(map) + "Scene.json")) {
      maps.push_back(map);
    }
  }
  return maps;
}

// The views of the map now shown: 0 (the map view) and every person view its objects name.
std::set<int> viewsOf(const game::MapCommonBase& map) {
  std::set<int> views{0};
  for (const engine::Ref<engine::GameObject>& object : map.eventList) {
    if (const auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr) {
      views.insert(sprite->mapOrPerson);
    }
  }
  return views;
}

// Lets the map's start events (an opening with its messages) play out as a player would,
// reading every message to its end, until the game takes taps with no overlay open.
void settle(GameWorld& t) {
  for (int i = 0; i < 240; ++i) {
    t.seconds(0.5);
    const engine::GameObject* tapArea = t.world.findObject("MessageCanvas/TapArea");
    const bool message = tapArea != nullptr && tapArea->activeInHierarchy();
    if (!message && t.status() == 0) {
      return;
    }
    if (message) {
      t.click("MessageCanvas/TapArea");
    }
  }
  ADD_FAILURE() << "the map's start events never came to rest";
}

// Opens person view `view` of the map shown the way the game does: an event of the map whose
// state steps into that view is put in that state and tapped, and its camera move plays out.
// False when no event of the map opens it.
bool openPersonView(GameWorld& t, int view) {
  for (const engine::Ref<engine::GameObject>& object : t.map()->eventList) {
    auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr;
    if (sprite == nullptr) {
      continue;
    }
    for (const game::EscapeEventDataPtr& row : t.events().event_list) {
      if (row->eventNo == sprite->myEventNo &&
          row->eventStatus == game::DefinesCommon::MAIN_EVENT_MOVEPERSON && row->idNo == view) {
        t.events().setEventDataSaveFlag(*row);
        sprite->onEventTap();
        t.seconds(5);
        return t.ui().nowPersonFlag() && t.ui().nowPersonNo() == view;
      }
    }
  }
  return false;
}

// Every fault of view `view`: an object of the view whose box collider's centre is behind the
// camera, off the screen or under a UI element.
std::vector<std::string> viewFaults(GameWorld& t, int map, int view, engine::Vec2 screen) {
  std::vector<std::string> faults;
  const engine::Camera* camera = engine::Camera::mainCamera(t.world);
  const std::string where = "Map" + std::to_string(map) + " view " + std::to_string(view) + " at " +
                            std::to_string(static_cast<int>(screen.x)) + "x" +
                            std::to_string(static_cast<int>(screen.y)) + ": ";
  for (const engine::Ref<engine::GameObject>& object : t.map()->eventList) {
    const auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr;
    if (sprite == nullptr || sprite->mapOrPerson != view) {
      continue;
    }
    // Objects that show later (a key in a drawer, a clover) are checked where they will be.
    for (const auto& component : object->components()) {
      const auto* box = dynamic_cast<const engine::BoxCollider*>(component.get());
      if (box == nullptr) {
        continue;
      }
      const engine::Vec3 centre = object->transform().localToWorld().transformPoint(box->center);
      const engine::Vec3 at = camera->worldToScreenPoint(centre);
      const std::string name = object->name() + " (" + std::to_string(static_cast<int>(at.x)) +
                               ", " + std::to_string(static_cast<int>(at.y)) + ")";
      if (at.z <= 0.0f) {
        faults.push_back(where + name + " is behind the camera");
      } else if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) {
        faults.push_back(where + name + " is off the screen");
      } else if (const engine::Graphic* ui = engine::raycastUI(t.world, {at.x, at.y})) {
        faults.push_back(where + name + " is under " + ui->gameObject().name());
      }
    }
  }
  return faults;
}

TEST(PhoneShapes, EveryTappableObjectOfEveryViewShowsClearOfTheButtons) {
  // 9:16, 9:19.5 and 9:21 phones, 960 pixels high.
  const engine::Vec2 screens[] = {{540, 960}, {443, 960}, {405, 960}};
  const std::vector<int> maps = contentMaps();
  ASSERT_FALSE(maps.empty());
  int checked = 0;
  for (const engine::Vec2 screen : screens) {
    for (const int map : maps) {
      // A fresh game for each view, so that each opens from the map view.
      GameWorld first(false, MERIVANE_SOURCE_RESOURCES);
      first.world.setScreenSize(screen);
      first.startGame(map);
      first.seconds(4);
      settle(first);
      for (const int view : viewsOf(*first.map())) {
        GameWorld t(false, MERIVANE_SOURCE_RESOURCES);
        t.world.setScreenSize(screen);
        t.startGame(map);
        t.seconds(4);
        settle(t);
        if (view != 0) {
          ASSERT_TRUE(openPersonView(t, view)) << "Map" << map << " view " << view;
        }
        // The check sees the UI: the item bar's middle is under it.
        engine::Vec2 bar;
        ASSERT_TRUE(engine::elementCentreOnScreen(t.object("Canvas/ItemBar"), bar));
        ASSERT_NE(engine::raycastUI(t.world, bar), nullptr);
        for (const std::string& fault : viewFaults(t, map, view, screen)) {
          ADD_FAILURE() << fault;
        }
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 9) << "every map's views at every shape";
}

}  // namespace
