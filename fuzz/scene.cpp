// Scene files: the input is the scene "Fuzz" (Scenes/Fuzz.json), loaded on top of the real
// home screen with the game's components, through the world's scene loading. A load that fails
// is reported once and changes nothing in the world; one that succeeds is listed, then plays a
// few frames, and a single load of the home screen replaces it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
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

// A loaded file's objects are the first ones created by the load, in file order: each has its
// name, its components and the parent its file names. (Waking may change active flags.)
void checkBuiltAsWritten(const engine::World& world, std::size_t firstNew, std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text);
  const nlohmann::json& specs = doc["objects"];
  require(world.objects().size() >= firstNew + specs.size(), "every object of the file is built");
  std::map<std::int64_t, const engine::GameObject*> byId;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    byId[specs[i]["id"].get<std::int64_t>()] = world.objects()[firstNew + i].get();
  }
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const nlohmann::json& spec = specs[i];
    const engine::GameObject& object = *world.objects()[firstNew + i];
    require(object.name() == spec.value("name", std::string("GameObject")),
            "an object has the name its file gives");
    const std::size_t listed = spec.contains("components") ? spec["components"].size() : 0;
    require(object.components().size() >= listed, "an object has the components its file lists");
    const engine::GameObject* parent = nullptr;
    if (spec.contains("parent") && !spec["parent"].is_null()) {
      auto named = byId.find(spec["parent"].get<std::int64_t>());
      require(named != byId.end(), "a loaded object's parent is an object of its file");
      parent = named->second;
    }
    require(object.parent() == parent, "an object has the parent its file names");
  }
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
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!world.loadSceneNow("Fuzz", engine::LoadMode::Additive)) {
    require(world.diagnostics().entries().size() == 1, "a failed load is reported once",
            &world.diagnostics());
    require(WorldState(world) == before, "a failed load changes nothing", &world.diagnostics());
    return 0;
  }
  require(fuzzsupport::isListed(world, "Fuzz"), "a loaded scene is listed");
  checkBuiltAsWritten(world, before.objects.size(), text);
  for (int frame = 0; frame < 4; ++frame) {
    world.step(1.0 / 60.0);
  }
  require(world.loadSceneNow("HomeScene"), "the home screen loads again", &world.diagnostics());
  world.step(1.0 / 60.0);
  require(!fuzzsupport::isListed(world, "Fuzz"), "a single load replaces the scene");
  return 0;
}
