#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/resources.h"
#include "engine/system_services.h"

namespace engine {

/// How a scene joins the world.
enum class LoadMode {
  Single,  ///< replaces every loaded scene; objects marked to survive scene loads stay
  Additive,  ///< added on top of the loaded scenes
};

/// A scene that is loaded: its handle (what objects' `sceneHandle()` return) and its name.
struct LoadedScene {
  int handle = 0;
  std::string name;
};

/// Owns every game object and runs the frame. One frame (`step`):
///  1. input (the backends' pointer handling, added by the input layer),
///  2. `start()` of components that have not started, then `update()` in creation order,
///  3. waiting routines that are due, in start order,
///  4. animation: players and animators advance, their events fire in time order,
///  5. `lateUpdate()`,
///  6. deferred destroys,
///  7. scene loads requested during the frame (objects wake in file order, then start).
/// Tearing the world down destroys every object, so every `Ref` to them turns empty.
/// The world does not own the file system, store or system services; they must outlive it.
class ComponentRegistry;
class AnimationSystem;

class World {
 public:
  /// The handle of the scene that holds objects marked to survive scene loads.
  static constexpr int kSurvivorsScene = 1;
  /// Its name in `loadedScenes()`.
  static constexpr std::string_view kSurvivorsSceneName = "SurviveSceneLoads";

  World(const FileSystem& files, KeyValueStore& store, SystemServices& services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const Resources& resources() const { return resources_; }
  KeyValueStore& store() { return store_; }
  SystemServices& services() { return services_; }
  Diagnostics& diagnostics() { return diagnostics_; }
  ComponentRegistry& registry() { return *registry_; }
  const ComponentRegistry& registry() const { return *registry_; }
  /// The animation players and animators of this world and the clips they have loaded.
  AnimationSystem& animation();

  /// Creates an empty, active object under `parent` (null: at the top of the current scene).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);

  /// Destroys `object` and its subtree at the end of the current frame step; from now on they
  /// get no steps, taps or routines. Destroying twice is harmless.
  void destroy(GameObject& object);
  /// Destroys one component at the end of the current frame step.
  void destroy(Component& component);

  /// Marks the tree of `object` to survive every later single scene load.
  void markSurviveSceneLoads(GameObject& object);
  bool survivesSceneLoads(const GameObject& object) const;

  /// Requests a scene load by name ("HomeScene" is `Scenes/HomeScene.json`), carried out at
  /// the end of the current frame. A scene that is missing or does not load is reported and
  /// leaves the loaded scenes as they were.
  void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  /// Loads a scene at once (for the first scene of a run and for tests). Returns false and
  /// reports when it did not load.
  bool loadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);

  /// The scenes that hold objects, in load order (survivors first once there are any).
  std::span<const LoadedScene> loadedScenes() const { return scenes_; }

  /// Runs one frame of `deltaSeconds` of game time.
  void step(double deltaSeconds);

  /// Game time in seconds since the world was created: the sum of the frames' deltas.
  double timeSeconds() const { return time_; }
  /// Frames run so far.
  std::uint64_t frameCount() const { return frame_; }

  /// Every object, in creation order (including those being destroyed this frame).
  std::span<const std::unique_ptr<GameObject>> objects() const { return objects_; }
  /// Appends every live component of type `T` to `out`, in creation order.
  template <class T>
  void findComponents(std::vector<T*>& out) const {
    for (Component* component : components_) {
      if (!component->destroying_) {
        if (auto* typed = dynamic_cast<T*>(component)) {
          out.push_back(typed);
        }
      }
    }
  }
  /// The first live object whose path of names from a top object is `path` ("Root/Child").
  GameObject* findObject(std::string_view path) const;

  /// The registered type name of a component, or its C++ type name when it is not registered.
  std::string typeNameOf(const Component& component) const;

 private:
  friend class Component;
  friend class GameObject;
  friend class SceneBuilder;

  struct Routine {
    Ref<Component> owner;
    double due = 0.0;
    std::function<void()> step;
    bool done = false;
  };
  struct SceneRequest {
    std::string name;
    LoadMode mode;
  };

  void attach(GameObject& owner, std::unique_ptr<Component> component);
  void wake(GameObject& object);
  void wakeComponent(Component& component);
  void runPendingStarts();
  void runRoutines();
  void dropRoutinesOfInactive();
  void flushDestroys();
  void processSceneLoads();
  bool carryOutLoad(const SceneRequest& request);
  void destroyNow(std::span<GameObject* const> objects);
  void forgetEmptyScenes();
  void markDestroying(GameObject& object);
  void addRoutine(Component& owner, double seconds, std::function<void()> step);
  /// Runs one step of one component, reporting anything it throws.
  template <class Step>
  void guarded(Component& component, const char* stepName, Step&& step);

  Resources resources_;
  KeyValueStore& store_;
  SystemServices& services_;
  Diagnostics diagnostics_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<AnimationSystem> animation_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Routine> routines_;
  std::vector<SceneRequest> sceneRequests_;
  std::vector<SceneRequest> sceneRequestsInFlight_;
  std::vector<LoadedScene> scenes_;
  std::vector<GameObject*> destroyScratch_;
  int currentScene_ = 0;
  int nextSceneHandle_ = kSurvivorsScene + 1;
  int buildingDepth_ = 0;
  bool pendingDestroys_ = false;
  double time_ = 0.0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
