// Scene files: the input is the scene "Fuzz" (Scenes/Fuzz.json), loaded on top of the real
// home screen with the game's components, through the world's scene loading. A load that fails
// is reported once and changes nothing in the world; one that succeeds is listed, then plays a
// few frames, and a single load of the home screen replaces it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_components.h"

namespace {

using fuzzsupport::require;

// What a load must not change when it fails: every object with its place and parts, and the
// loaded scenes.
struct WorldState {
  struct Object {
    const engine::GameObject* object;
    std::string name;
    const engine::GameObject* parent;
    bool active;
    int scene;
    std::size_t components;
    std::size_t children;

    bool operator==(const Object&) const = default;
  };
  std::vector<Object> objects;
  std::vector<std::string> scenes;

  explicit WorldState(const engine::World& world) {
    for (const auto& object : world.objects()) {
      objects.push_back({object.get(), object->name(), object->parent(), object->activeSelf(),
                         object->sceneHandle(), object->components().size(),
                         object->children().size()});
    }
    for (const engine::LoadedScene& scene : world.loadedScenes()) {
      scenes.push_back(scene.name);
    }
  }
  bool operator==(const WorldState&) const = default;
};

bool isListed(const engine::World& world, std::string_view name) {
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    if (scene.name == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OverlayFileSystem files(fuzzsupport::realContent());
  files.add("Scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world(files, store, services);
  game::registerGameComponents(world.registry());
  require(world.loadSceneNow("HomeScene"), "the real home screen loads", &world.diagnostics());
  world.step(1.0 / 60.0);
  world.diagnostics().clear();

  const WorldState before(world);
  if (!world.loadSceneNow("Fuzz", engine::LoadMode::Additive)) {
    require(world.diagnostics().entries().size() == 1, "a failed load is reported once",
            &world.diagnostics());
    require(WorldState(world) == before, "a failed load changes nothing", &world.diagnostics());
    return 0;
  }
  require(isListed(world, "Fuzz"), "a loaded scene is listed");
  for (int frame = 0; frame < 4; ++frame) {
    world.step(1.0 / 60.0);
  }
  require(world.loadSceneNow("HomeScene"), "the home screen loads again", &world.diagnostics());
  world.step(1.0 / 60.0);
  require(!isListed(world, "Fuzz"), "a single load replaces the scene");
  return 0;
}
