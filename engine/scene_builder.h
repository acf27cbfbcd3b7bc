#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;
/// A scene or prefab file parsed and checked (see `SceneBuilder::buildAndPlan`).
struct ScenePlan;

/// What is wrong with a scene or prefab file: the file, and where known the line and column,
/// the object (id and name), the component type and the field.
struct SceneLoadError {
  std::string file;
  std::string object;
  std::string field;
  std::string message;

  /// "Scenes/X.json: object 3 "Door", component Foo, field bar: expected a number".
  std::string describe() const;
};

/// Builds the objects of a scene or prefab file into a world.
///
/// The file is `{"objects": [...]}`; each object has an integer `id` (unique in the file),
/// and optionally `name` (text), `parent` (id of another object of the file, or null),
/// `active` (boolean, default true) and `components` (a list). Each component is
/// `{"type": "<registered type>", "enabled": <boolean>, "<field>": <value>, ...}`.
/// References to objects and components are object ids of the same file.
///
/// Every object is created and every field set before anything wakes; if any part fails,
/// whatever was built is removed again and nothing else in the world has changed.
class SceneBuilder {
 public:
  /// Builds `text` (the contents of `file`) into `world`, in scene `sceneHandle`, under
  /// `parent` (null: at the top). On success appends the created objects, in file order, to
  /// `created` and returns none; they have not woken yet.
  static std::optional<SceneLoadError> build(World& world, std::string_view file,
                                             std::string_view text, int sceneHandle,
                                             GameObject* parent, std::vector<GameObject*>& created);
  /// Builds `text` as `build` does, and on success gives in `plan` the file parsed and
  /// checked, for a file built many times (see `ContentCache`).
  static std::optional<SceneLoadError> buildAndPlan(World& world, std::string_view file,
                                                    std::string_view text, int sceneHandle,
                                                    GameObject* parent,
                                                    std::vector<GameObject*>& created,
                                                    std::shared_ptr<const ScenePlan>& plan);
  /// Builds a file from the plan an earlier build gave: nothing is parsed or checked again
  /// but the component types, which this world's registry must know.
  static std::optional<SceneLoadError> buildPlanned(World& world, std::string_view file,
                                                    const ScenePlan& plan, int sceneHandle,
                                                    GameObject* parent,
                                                    std::vector<GameObject*>& created);
};

}  // namespace engine
