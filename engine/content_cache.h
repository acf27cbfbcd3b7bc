#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct AnimatorController;
class AudioClip;
struct Clip;
struct ScenePlan;

/// Content parsed once and shared by every world given it (`World::shareParsedContent`): for
/// the content tools, which make a new world for each continue of a saved game and load the
/// same maps, clips and sounds thousands of times. Only what read and parsed without a fault
/// is kept, so each world still reports a file that does not load. The files must not change
/// while it is in use; the game itself keeps none of it and holds no more than it shows.
struct ContentCache {
  /// Scene and prefab files by their path ("Scenes/Map3.json"), parsed and checked.
  std::map<std::string, std::shared_ptr<const ScenePlan>, std::less<>> scenes;
  std::map<std::string, std::shared_ptr<const ScenePlan>, std::less<>> prefabs;
  /// Clips and controllers by their resource path, as the animation system names them.
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  /// Sound clips by their resource path, for an audio backend that loads them the same way
  /// in every world.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> sounds;
};

}  // namespace engine
