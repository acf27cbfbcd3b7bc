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
    live += object->isDestroyed() ? 0 : 1;
  }
  snapshot["objects"] = live;
  SystemServices& services = world.services();
  snapshot["app"] = {
      {"targetFrameRate", services.targetFrameRate()},
      {"vSyncCount", services.vSyncCount()},
      {"language", services.systemLanguage() == SystemLanguage::Japanese ? "ja" : "en"},
  };
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Diagnostic& d : world.diagnostics().entries()) {
    diagnostics.push_back({{"where", d.where}, {"what", d.what}});
  }
  snapshot["diagnostics"] = std::move(diagnostics);
  return snapshot;
}

}  // namespace engine
