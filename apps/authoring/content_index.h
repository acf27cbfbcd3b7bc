#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/authoring/play_session.h"
#include "engine/math.h"

namespace authoring {

/// One fault of the content: where (file, line or object path, field) and what.
struct Fault {
  std::string where;
  std::string what;

  std::string text() const { return where + ": " + what; }
};

/// One animation state an object can play, with what its clip calls by name.
struct IndexedState {
  std::string name;
  std::string clip;
  /// Whether the clip loads.
  bool loads = false;
  /// The handlers its events call, in time order, with their integer arguments (0 for none).
  std::vector<std::pair<std::string, int>> calls;
  /// The camera's states only: its pose when the clip starts, and when it has run to its end
  /// (from the pose the game scene gives the camera).
  engine::Vec3 startPosition;
  engine::Quat startRotation;
  engine::Vec3 endPosition;
  engine::Quat endRotation;
};

/// An event object of a map scene.
struct IndexedObject {
  int map = 0;
  int eventNo = 0;
  int mapOrPerson = 0;
  std::string path;
  bool listed = false;
  bool hasBox = false;
  std::vector<IndexedState> states;

  const IndexedState* state(const std::string& name) const {
    for (const IndexedState& s : states) {
      if (s.name == name) {
        return &s;
      }
    }
    return nullptr;
  }
};

/// What the content provides, read by loading it through the real loaders: the tables (in a
/// world whose home screen has started), every map scene (loaded, never started), the game
/// scene's camera and skies. Load diagnostics become faults.
class ContentIndex {
 public:
  explicit ContentIndex(const std::string& resourcesDir);

  const std::string& resourcesDir() const { return resourcesDir_; }
  /// The world holding the tables (and the loaded map scenes).
  PlaySession& session() { return *session_; }

  /// Map numbers with a scene file, ascending.
  std::vector<int> maps;
  std::vector<IndexedObject> objects;
  /// The states of the game camera's animation player.
  std::vector<IndexedState> cameraStates;
  /// Whether the game scene has a camera with an animation player.
  bool cameraFound = false;
  /// The game camera's pose as the game scene places it: where every map view is seen from,
  /// since a map change leaves the camera where it is.
  engine::Vec3 cameraPosition;
  engine::Quat cameraRotation;
  /// The sky material path of each map's sky field (empty when unset).
  std::map<int, std::string> skies;
  /// Faults met while loading.
  std::vector<Fault> faults;
  /// The sounds the clips of the loaded scenes and prefabs play by number (resource paths
  /// without the extension).
  std::set<std::string> soundsPlayed;

  const IndexedState* cameraState(const std::string& name) const;
  /// The objects that carry `eventNo`, in scene order.
  std::vector<const IndexedObject*> objectsOf(int eventNo) const;
  /// Whether a resource file exists (a regular file, by path under the content folder).
  bool fileExists(const std::string& path) const;
  /// Whether a sound exists: `<path>.ogg` or `<path>.wav`.
  bool soundExists(const std::string& path) const;

 private:
  void indexMaps();
  /// The game screen and every other scene the code loads by name, with the tap mark's prefab,
  /// each the way the game loads it, in a world of their own.
  void indexGameScene();
  /// The game camera's states and pose and the skies of the game screen.
  void indexGameScreen(engine::World& world, game::GameUICommon& screen);
  /// Loads `scene` as the game does and takes its faults; whether it loaded.
  bool loadNamedScene(engine::World& world, std::string_view scene, engine::LoadMode mode);
  /// What the objects now in `world` name beyond what loading them checks: the fonts of their
  /// texts and the sounds their clips play. `file` names the scene or prefab for a fault.
  void takeSceneObjects(engine::World& world, const std::string& file);
  void takeLoadedScene(engine::World& world, std::string_view scene);
  void takeDiagnostics(engine::World& world, std::size_t from);

  std::string resourcesDir_;
  std::unique_ptr<PlaySession> session_;
  /// The indexes in `objects` of each event's objects, in scene order.
  std::map<int, std::vector<std::size_t>> objectsByEvent_;
  /// The fonts the texts name, checked once each.
  std::set<std::string> fontsChecked_;
};

/// The map numbers 1 to 99 whose scene file (`Scenes/Map<N>Scene.json`) is in `resourcesDir`,
/// ascending.
std::vector<int> mapsWithScenes(const std::string& resourcesDir);

/// The states of `player`'s object, read with their clips.
std::vector<IndexedState> statesOf(engine::World& world, const engine::GameObject& object);

}  // namespace authoring
