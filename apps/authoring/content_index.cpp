#include "apps/authoring/content_index.h"

#include <filesystem>

#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/collider.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"

namespace authoring {

std::vector<int> mapsWithScenes(const std::string& resourcesDir) {
  std::vector<int> maps;
  for (int map = 1; map <= 99; ++map) {
    std::error_code error;
    if (std::filesystem::is_regular_file(
            resourcesDir + "/Scenes/Map" + std::to_string(map) + "Scene.json", error)) {
      maps.push_back(map);
    }
  }
  return maps;
}

std::vector<IndexedState> statesOf(engine::World& world, const engine::GameObject& object) {
  std::vector<IndexedState> out;
  auto* player = object.getComponent<engine::AnimationPlayer>();
  if (player == nullptr) {
    return out;
  }
  for (const engine::AnimationState& state : player->states()) {
    IndexedState indexed;
    indexed.name = state.name;
    indexed.clip = state.clip;
    if (std::shared_ptr<const engine::Clip> clip = world.animation().clip(state.clip)) {
      indexed.loads = true;
      for (const engine::ClipEvent& event : clip->events) {
        const int* number = std::get_if<int>(&event.arg);
        indexed.calls.emplace_back(event.handler, number ? *number : 0);
      }
    }
    out.push_back(std::move(indexed));
  }
  return out;
}

ContentIndex::ContentIndex(const std::string& resourcesDir) : resourcesDir_(resourcesDir) {
  session_ = std::make_unique<PlaySession>(resourcesDir, std::nullopt);
  // The home screen's first frame loads the event table.
  session_->frame();
  takeDiagnostics(session_->world(), 0);
  indexGameScene();
  indexMaps();
}

void ContentIndex::takeDiagnostics(engine::World& world, std::size_t from) {
  const auto& entries = world.diagnostics().entries();
  for (std::size_t i = from; i < entries.size(); ++i) {
    faults.push_back({entries[i].where, entries[i].what});
  }
}

bool ContentIndex::fileExists(const std::string& path) const {
  std::error_code error;
  return std::filesystem::is_regular_file(resourcesDir_ + "/" + path, error);
}

bool ContentIndex::soundExists(const std::string& path) const {
  return fileExists(path + ".ogg") || fileExists(path + ".wav");
}

const IndexedState* ContentIndex::cameraState(const std::string& name) const {
  for (const IndexedState& state : cameraStates) {
    if (state.name == name) {
      return &state;
    }
  }
  return nullptr;
}

std::vector<const IndexedObject*> ContentIndex::objectsOf(int eventNo) const {
  std::vector<const IndexedObject*> out;
  for (const IndexedObject& object : objects) {
    if (object.eventNo == eventNo) {
      out.push_back(&object);
    }
  }
  return out;
}

void ContentIndex::indexGameScene() {
  // A world of its own: the game scene takes over the screen when it loads.
  PlaySession game(resourcesDir_, std::nullopt);
  game.frame();
  engine::World& world = game.world();
  const std::size_t before = world.diagnostics().entries().size();
  if (!world.loadSceneNow(game::scene_names::kGame)) {
    takeDiagnostics(world, before);
    return;
  }
  game::GameUICommon* ui = game.screen();
  for (std::size_t i = before; i < world.diagnostics().entries().size(); ++i) {
    const engine::Diagnostic& d = world.diagnostics().entries()[i];
    // Loading the game scene without the home screen's record is not a content fault.
    if (d.what.find("no saved record in memory") == std::string::npos) {
      faults.push_back({d.where, d.what});
    }
  }
  if (ui == nullptr) {
    faults.push_back(
        {"Scenes/GameScene.json", "no GameUICommon: the game screen has no controller"});
    return;
  }
  for (const game::MapSky& sky : game::mapSkies()) {
    skies[sky.mapNo] = ui->skyboxes.at(static_cast<std::size_t>(sky.skybox));
  }
  if (engine::GameObject* camera = ui->myCameraObj.get()) {
    cameraFound = camera->getComponent<engine::AnimationPlayer>() != nullptr;
    cameraStates = statesOf(world, *camera);
    engine::Transform& transform = camera->transform();
    cameraPosition = transform.localPosition();
    cameraRotation = transform.localRotation();
    for (IndexedState& state : cameraStates) {
      if (std::shared_ptr<const engine::Clip> clip = world.animation().clip(state.clip)) {
        clip->apply(*camera, 0.0f);
        state.startPosition = transform.localPosition();
        state.startRotation = transform.localRotation();
        transform.setLocalPosition(cameraPosition);
        transform.setLocalRotation(cameraRotation);
        clip->apply(*camera, clip->duration);
      } else {
        state.startPosition = cameraPosition;
        state.startRotation = cameraRotation;
      }
      state.endPosition = transform.localPosition();
      state.endRotation = transform.localRotation();
      transform.setLocalPosition(cameraPosition);
      transform.setLocalRotation(cameraRotation);
    }
  }
}

void ContentIndex::indexMaps() {
  maps = mapsWithScenes(resourcesDir_);
  engine::World& world = session_->world();
  for (int map : maps) {
    const std::string scene = "Map" + std::to_string(map) + "Scene";
    const std::size_t before = world.diagnostics().entries().size();
    if (!world.loadSceneNow(scene, engine::LoadMode::Additive)) {
      takeDiagnostics(world, before);
      continue;
    }
    takeDiagnostics(world, before);
    int handle = 0;
    for (const engine::LoadedScene& loaded : world.loadedScenes()) {
      if (loaded.name == scene) {
        handle = loaded.handle;
      }
    }
    std::vector<game::MapCommonBase*> roots;
    std::vector<game::EventSpriteCommon*> sprites;
    world.findComponents(roots);
    world.findComponents(sprites);
    std::set<const engine::GameObject*> listed;
    bool rootFound = false;
    for (game::MapCommonBase* root : roots) {
      if (root->gameObject().sceneHandle() != handle) {
        continue;
      }
      rootFound = true;
      for (const auto& ref : root->eventList) {
        if (engine::GameObject* object = ref.get()) {
          listed.insert(object);
          if (object->getComponent<game::EventSpriteCommon>() == nullptr) {
            faults.push_back({"Scenes/" + scene + ".json:" + engine::World::pathOf(*object),
                              "listed in the map root's eventList without EventSpriteCommon"});
          }
        }
      }
    }
    if (!rootFound) {
      faults.push_back({"Scenes/" + scene + ".json", "no object carries MapCommonBase"});
    }
    for (game::EventSpriteCommon* sprite : sprites) {
      engine::GameObject& object = sprite->gameObject();
      if (object.sceneHandle() != handle) {
        continue;
      }
      IndexedObject indexed;
      indexed.map = map;
      indexed.eventNo = sprite->myEventNo;
      indexed.mapOrPerson = sprite->mapOrPerson;
      indexed.path = engine::World::pathOf(object);
      indexed.listed = listed.count(&object) != 0;
      for (const auto& component : object.components()) {
        if (dynamic_cast<engine::BoxCollider*>(component.get()) != nullptr) {
          indexed.hasBox = true;
        }
      }
      indexed.states = statesOf(world, object);
      objects.push_back(std::move(indexed));
    }
  }
}

}  // namespace authoring
