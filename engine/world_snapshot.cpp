/*
 * Describes a World as JSON in two forms: a flat summary of counters, scene names, application
 * settings and diagnostics, and a tree of objects for each loaded scene. Both are built from the
 * world's current state on every call and keep nothing in between. The tree starts at the
 * parentless objects of a scene and recurses through their children, leaving out destroyed objects
 * and components on the way.
 */
#include "engine/world_snapshot.h"

#include "engine/world.h"

namespace engine {

nlohmann::json worldSnapshot(World& world) {
  nlohmann::json snapshot = nlohmann::json::object();
  snapshot["frame"] = world.frameCount();
  snapshot["time"] = world.timeSeconds();
  nlohmann::json scenes = nlohmann::json::array();
  for (const LoadedScene& scene : world.loadedScenes()) {
    scenes.push_back(scene.name);
  }
  snapshot["scenes"] = std::move(scenes);
  size_t live = 0;
  for (const auto& object : world.objects()) {
    // The list can still hold destroyed objects, so its size alone would count too many.
    live += object->isDestroyed() ? 0 : 1;
  }
  snapshot["objects"] = live;
  SystemServices& services = world.services();
  snapshot["app"] = {
      {"targetFrameRate", services.targetFrameRate()},
      {"vSyncCount", services.vSyncCount()},
      {"language", services.systemLanguage() == SystemLanguage::Japanese ? "ja" : "en"},
      {"quitRequested", services.quitRequested()},
  };
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Diagnostic& d : world.diagnostics().entries()) {
    diagnostics.push_back({{"where", d.where}, {"what", d.what}});
  }
  snapshot["diagnostics"] = std::move(diagnostics);
  return snapshot;
}

namespace {

// Skipping a destroyed child drops its whole subtree, while inactive objects stay in and are
// marked as such.
nlohmann::json objectJson(World& world, const GameObject& object) {
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.components()) {
    if (!component->isDestroyed()) {
      components.push_back(world.typeNameOf(*component));
    }
  }
  nlohmann::json children = nlohmann::json::array();
  for (const GameObject* child : object.children()) {
    if (!child->isDestroyed()) {
      children.push_back(objectJson(world, *child));
    }
  }
  return {{"name", object.name()},
          {"active", object.activeSelf()},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace

nlohmann::json objectTree(World& world) {
  nlohmann::json scenes = nlohmann::json::array();
  for (const LoadedScene& scene : world.loadedScenes()) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& object : world.objects()) {
      // Children are left to the recursion, or they would appear twice. A root whose handle
      // matches no loaded scene is in no tree, yet worldSnapshot still counts it.
      if (object->parent() == nullptr && !object->isDestroyed() &&
          object->sceneHandle() == scene.handle) {
        objects.push_back(objectJson(world, *object));
      }
    }
    scenes.push_back({{"scene", scene.name}, {"objects", std::move(objects)}});
  }
  return scenes;
}

}  // namespace engine
