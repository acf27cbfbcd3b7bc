#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/content_cache.h"
#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/math.h"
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
///  3. waiting routines that are due, in start order, then the advertising SDK's events,
///  4. animation: players and animators advance, their events fire in time order,
///  5. `lateUpdate()`,
///  6. deferred destroys,
///  7. scene loads requested during the frame (objects wake in file order, then start).
/// Tearing the world down destroys every object, so every `Ref` to them turns empty.
/// The world does not own the file system, store or system services; they must outlive it.
class ComponentRegistry;
class Camera;
class Collider;
class Canvas;
class Graphic;
class Input;
class Button;
class SpriteLibrary;
class MaterialLibrary;
struct RenderSettings;
enum class MeshShape;

/// The live components the engine's own queries walk (ray casts, UI hit tests, the main
/// camera). Components add themselves when they wake and remove themselves when destroyed.
struct EngineIndex {
  std::vector<Camera*> cameras;
  std::vector<Collider*> colliders;
  std::vector<Canvas*> canvases;
  std::vector<Graphic*> graphics;

  template <class T>
  static void remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
};
class AudioBackend;
class AnimationSystem;
class AdSdk;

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

  /// The engine's lists of cameras, colliders, canvases and UI graphics.
  EngineIndex& index() { return index_; }
  /// The pointer: backends queue presses and releases, components read this frame's state.
  Input& input() { return *input_; }
  /// Sprites by resource path, loaded once.
  SpriteLibrary& sprites() { return *sprites_; }
  /// Materials by resource path, loaded once.
  MaterialLibrary& materials() { return *materials_; }
  /// The sky and ambient light the scene is drawn with.
  RenderSettings& renderSettings() { return *renderSettings_; }

  /// Builds a copy of the prefab file `path` ("Prefabs/TouchMark" is
  /// `Prefabs/TouchMark.json`) under `parent` (null: at the top of the current scene), keeping
  /// the template's local placement, and wakes it. Returns its first top object, or null
  /// after reporting why it could not be built.
  GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

  /// The screen's size in pixels (set by the backend; 1080 × 1920 until it does).
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  /// The platform's sound output, or null for a silent world (clips then load as none). The
  /// world does not own it; it must outlive the world and every audio source in it.
  void setAudio(AudioBackend* audio) { audio_ = audio; }
  AudioBackend* audio() const { return audio_; }
  /// The advertising SDK, or null for a world without advertisements. The world does not own
  /// it; it must outlive the world. Its events are delivered once a frame, after the routines.
  void setAds(AdSdk* ads) { ads_ = ads; }
  AdSdk* ads() const { return ads_; }

  /// Creates an empty, active object under `parent` (null: at the top of the current scene).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);

  /// Objects built from a file (a scene or a prefab) as one batch: none of them, nor any
  /// component added to them, wakes while a batch is open, and a batch closed without
  /// `keep()` destroys every object it created at once, leaving the rest of the world as it
  /// was. The caller wakes what a kept batch built.
  class Construction {
   public:
    Construction(World& world, int sceneHandle, std::size_t expected);
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

    /// Creates an object of the batch at the top of its scene, active or not as given.
    GameObject& create(std::string name, bool active);
    /// The objects created so far, in creation order.
    std::span<GameObject* const> objects() const { return built_; }
    /// Keeps what the batch built and closes it.
    void keep();

   private:
    World& world_;
    int sceneHandle_;
    std::vector<GameObject*> built_;
    bool open_ = true;
  };

  /// Creates an object drawing the primitive `shape` (a `MeshRenderer`) with the collider that
  /// fits it: a box for a cube, a sphere for a sphere, a capsule for a capsule or cylinder, a
  /// mesh collider for a plane or quad.
  GameObject& createPrimitive(MeshShape shape, std::string name, GameObject* parent = nullptr);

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
  /// Whether a scene file goes by `name` (it may still fail to load); nothing is reported.
  bool hasScene(std::string_view name) const;
  /// Keeps each scene file, clip and controller parsed in `cache` once it has loaded, and
  /// takes what it holds from there, so that loading it again reads and parses nothing (see
  /// `ContentCache`); none to keep nothing, as the game does.
  void shareParsedContent(std::shared_ptr<ContentCache> cache);
  ContentCache* parsedContent() const { return parsed_.get(); }

  /// The scenes that hold objects, in load order (survivors first once there are any).
  std::span<const LoadedScene> loadedScenes() const { return scenes_; }

  /// Runs one frame of `deltaSeconds` of game time.
  void step(double deltaSeconds);

  /// Waiting routines that will still run (their owner alive and active).
  std::size_t pendingRoutines() const;

  /// Game time in seconds since the world was created: the sum of the frames' deltas.
  double timeSeconds() const { return time_; }
  /// Frames run so far.
  std::uint64_t frameCount() const { return frame_; }

  /// Every object, in creation order (including those being destroyed this frame).
  std::span<const std::unique_ptr<GameObject>> objects() const { return objects_; }
  /// Moves on whenever the world's tree changes: an object created, reparented or destroyed,
  /// a component added or destroyed (marked or taken out). While it stays the same, so do the
  /// objects, their order, their children and their components in order. Never the same for
  /// two worlds, so a cache keyed by it cannot take one world for another made at its address.
  std::uint64_t treeVersion() const { return treeVersion_; }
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

  /// "Root/Child/Object": the names from the object's top object down to it.
  static std::string pathOf(const GameObject& object);

  /// "Scenes/<scene>.json: object "<name>"": where an object came from, for diagnostics.
  std::string describeObject(const GameObject& object) const;

  /// Ray-casts `screenPoint` (pixels) from the main camera and taps the components of the
  /// nearest collider's object (those that are `Tappable`). Returns the object tapped, or null.
  GameObject* deliverTap(Vec2 screenPoint);
  /// Clicks `button`, reporting anything its handlers throw.
  void guardedClick(Button& button);

  /// The registered type name of a component, or its C++ type name when it is not registered.
  std::string typeNameOf(const Component& component) const;

 private:
  friend class Component;
  friend class GameObject;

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
  void treeChanged();
  /// Runs one step of one component, reporting anything it throws.
  template <class Step>
  void guarded(Component& component, const char* stepName, Step&& step);

  Resources resources_;
  KeyValueStore& store_;
  SystemServices& services_;
  Diagnostics diagnostics_;
  std::unique_ptr<ComponentRegistry> registry_;
  EngineIndex index_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<MaterialLibrary> materials_;
  std::unique_ptr<RenderSettings> renderSettings_;
  std::map<std::string, std::string, std::less<>> prefabTexts_;
  // Counts the changes of any object's own active flag or parent: an object's answer to
  // `activeInHierarchy` holds while the count stays where it was.
  std::uint64_t activationEpoch_ = 1;
  std::shared_ptr<ContentCache> parsed_;
  AudioBackend* audio_ = nullptr;
  AdSdk* ads_ = nullptr;
  std::unique_ptr<AnimationSystem> animation_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Of those, in the same order: the ones not started yet, and the ones whose update or late
  // update may do something (a type that does not override one is dropped after its first call).
  std::vector<Component*> unstarted_;
  std::vector<Component*> updating_;
  std::vector<Component*> lateUpdating_;
  // Drops destroyed components from the lists above.
  void forgetDestroyedComponents();
  std::vector<Routine> routines_;
  std::vector<SceneRequest> sceneRequests_;
  std::vector<SceneRequest> sceneRequestsInFlight_;
  std::vector<LoadedScene> scenes_;
  std::vector<GameObject*> destroyScratch_;
  int currentScene_ = 0;
  int nextSceneHandle_ = kSurvivorsScene + 1;
  int buildingDepth_ = 0;
  bool pendingDestroys_ = false;
  Vec2 screenSize_{1080.0f, 1920.0f};
  double time_ = 0.0;
  /// What the last steps' rounding took from `time_` (see `step`).
  double timeCompensation_ = 0.0;
  std::uint64_t frame_ = 0;
  std::uint64_t treeVersion_ = 0;
};

}  // namespace engine
