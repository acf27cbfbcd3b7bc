/*
 * Loads the game's scenes through the engine and keeps what they hold as plain records that can be
 * searched afterwards. The constructor starts a session for the tables, walks the game screen and
 * the other named scenes in a second, temporary world, then adds every map scene to the first one.
 * After a load, new diagnostics become faults, and the objects now in the world are searched for
 * fonts and clip sounds. The lookups by event number rest on a table built last, once the list of
 * objects is complete.
 */
#include "apps/authoring/content_index.h"

#include <filesystem>
#include <string_view>

#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/collider.h"
#include "engine/ui.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"

namespace authoring {

namespace {

namespace names = game::scene_names;

/// A scene the code loads by name, the way it loads it.
struct NamedScene {
  std::string_view name;
  engine::LoadMode mode;
};

// The scenes the code loads by name besides the home screen (every session starts on it), the
// game screen and the maps, in an order a game meets them: the alert over the home screen, the
// game screen's overlays over it, then the ending and the info screen, each in place of all.
constexpr NamedScene kOverHome[] = {{names::kAlert, engine::LoadMode::Additive}};
constexpr NamedScene kOverGame[] = {{names::kHintAlert, engine::LoadMode::Additive},
                                    {names::kHint, engine::LoadMode::Additive},
                                    {names::kMessage, engine::LoadMode::Additive},
                                    {names::kMessageStory, engine::LoadMode::Additive}};
constexpr NamedScene kAfterGame[] = {{names::kEnd, engine::LoadMode::Single},
                                     {names::kInfo, engine::LoadMode::Single}};

// What the scenes report of the moment the check loads them in, which a game never loads them
// in: the game screen without the home screen's record, a message overlay without a tap.
constexpr std::string_view kOutOfContext[] = {"no saved record in memory",
                                              "no tapped event object to take the message from"};

// Matches by substring, so the phrase may stand anywhere in a longer message. Only
// `loadNamedScene` filters with this; the diagnostics of map scenes, of the first session and of
// the tap mark are taken unfiltered.
bool outOfContext(const engine::Diagnostic& d) {
  for (std::string_view what : kOutOfContext) {
    if (d.what.find(what) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// What a font file starts with: TrueType, OpenType, an old Mac TrueType, a collection.
constexpr std::string_view kFontSignatures[] = {std::string_view("\0\1\0\0", 4), "OTTO", "true",
                                                "ttcf"};

// The handlers that play a sound by number, with the sound each number names.
struct SoundHandler {
  std::string_view handler;
  std::string (*path)(int number);
};
// A clip event whose handler is not in this table adds nothing to `soundsPlayed`. The names must
// match the handler strings in the clips exactly.
constexpr SoundHandler kSoundHandlers[] = {
    {"eventSePlay", game::MyAudioPlayManager::eventSoundPath},
    {"eventSePlay2", game::MyAudioPlayManager::eventSoundPath},
    {"playSe", game::MyAudioPlayManager::eventSoundPath},
    {"playSe2", game::MyAudioPlayManager::eventSoundPath},
    {"playMenuSe", game::MyAudioPlayManager::menuSoundPath},
};

}  // namespace

std::vector<int> mapsWithScenes(const std::string& resourcesDir) {
  std::vector<int> maps;
  // Gaps are allowed: with only `Map1Scene.json` and `Map3Scene.json` present the result is {1,
  // 3}. The number is written without leading zeros, so `Map07Scene.json` is not found.
  for (int map = 1; map <= 99; ++map) {
    std::error_code error;
    if (std::filesystem::is_regular_file(
            resourcesDir + "/Scenes/Map" + std::to_string(map) + "Scene.json", error)) {
      maps.push_back(map);
    }
  }
  return maps;
}

// An object without an animation player gives an empty list. A state whose clip does not load is
// still listed, with `loads` false and no calls, so a caller can tell a missing state from a
// broken one.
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
        // The event's argument is a variant; anything but an int gives a null pointer here and is
        // recorded as 0.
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
  // Starts at entry 0 because loading the home screen inside the `PlaySession` constructor may
  // already have reported something before this first frame.
  takeDiagnostics(session_->world(), 0);
  indexGameScene();
  indexMaps();
  // Runs after `indexMaps`, when `objects` no longer grows. Positions are stored in ascending
  // order, which keeps scene order: if objects 4 and 9 carry event 12, its entry is {4, 9}.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    objectsByEvent_[objects[i].eventNo].push_back(i);
  }
}

// `from` is the number of entries the caller noted before a load, so entries already turned into
// faults are not taken twice.
void ContentIndex::takeDiagnostics(engine::World& world, std::size_t from) {
  const auto& entries = world.diagnostics().entries();
  for (std::size_t i = from; i < entries.size(); ++i) {
    faults.push_back({entries[i].where, entries[i].what});
  }
}

// The `error_code` overload makes a path that cannot be examined count as absent instead of
// throwing. A directory of that name does not count either.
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

// The pointers lead into `objects`, so they hold only while that vector is left unchanged. An
// unknown event number gives an empty list.
std::vector<const IndexedObject*> ContentIndex::objectsOf(int eventNo) const {
  std::vector<const IndexedObject*> out;
  const auto found = objectsByEvent_.find(eventNo);
  if (found != objectsByEvent_.end()) {
    for (const std::size_t i : found->second) {
      out.push_back(&objects[i]);
    }
  }
  return out;
}

void ContentIndex::indexGameScene() {
  // A world of its own: the game scene takes over the screen when it loads.
  PlaySession game(resourcesDir_, std::nullopt);
  game.frame();
  engine::World& world = game.world();
  // The `PlaySession` constructor has already loaded the home screen, so only its objects are
  // taken here. Its diagnostics come from the first session; taking them from this world too would
  // list them twice.
  takeLoadedScene(world, names::kHome);
  for (const NamedScene& scene : kOverHome) {
    loadNamedScene(world, scene.name, scene.mode);
  }
  const bool loaded = loadNamedScene(world, names::kGame, engine::LoadMode::Single);
  game::GameUICommon* ui = loaded ? game.screen() : nullptr;
  // Without a game screen its overlays and tap mark are passed over, but the ending and info
  // screens replace everything and can still be checked. The extra fault is added only when the
  // scene loaded, since a failed load has its own diagnostics.
  if (ui == nullptr) {
    if (loaded) {
      faults.push_back(
          {"Scenes/GameScene.json", "no GameUICommon: the game screen has no controller"});
    }
    for (const NamedScene& scene : kAfterGame) {
      loadNamedScene(world, scene.name, scene.mode);
    }
    return;
  }
  // Has to come before the `kAfterGame` loads: those are single loads that take the game scene
  // away, and `ui` with it.
  indexGameScreen(world, *ui);
  for (const NamedScene& scene : kOverGame) {
    loadNamedScene(world, scene.name, scene.mode);
  }
  // The tap mark, built and let go as a press does.
  const std::size_t beforeMark = world.diagnostics().entries().size();
  // The mark stays in the world until its fonts and clips are read, because `takeSceneObjects`
  // finds components by searching the world. Diagnostics are taken even when nothing could be
  // built, so the reason is kept.
  if (engine::GameObject* mark = world.instantiate(ui->touchMarkPrefab)) {
    takeSceneObjects(world, ui->touchMarkPrefab + ".json");
    world.destroy(*mark);
  }
  takeDiagnostics(world, beforeMark);
  for (const NamedScene& scene : kAfterGame) {
    loadNamedScene(world, scene.name, scene.mode);
  }
}

bool ContentIndex::loadNamedScene(engine::World& world, std::string_view scene,
                                  engine::LoadMode mode) {
  const std::size_t before = world.diagnostics().entries().size();
  const bool loaded = world.loadSceneNow(scene, mode);
  const auto& entries = world.diagnostics().entries();
  // Runs whether or not the load succeeded, so a scene that fails still leaves its faults. Objects
  // are taken only from a scene that loaded.
  for (std::size_t i = before; i < entries.size(); ++i) {
    if (!outOfContext(entries[i])) {
      faults.push_back({entries[i].where, entries[i].what});
    }
  }
  if (loaded) {
    takeLoadedScene(world, scene);
  }
  return loaded;
}

void ContentIndex::takeLoadedScene(engine::World& world, std::string_view scene) {
  takeSceneObjects(world, "Scenes/" + std::string(scene) + ".json");
}

// Searches the whole world, not just the newest scene, so with additive loads older objects are
// met again. `fontsChecked_` and the set `soundsPlayed` make that harmless, and since older scenes
// were searched when they loaded, a font not seen before belongs to `file`.
void ContentIndex::takeSceneObjects(engine::World& world, const std::string& file) {
  // The fonts the texts name, as the text cache looks for them.
  std::vector<engine::Text*> texts;
  world.findComponents(texts);
  for (const engine::Text* text : texts) {
    // `insert` gives false for a name seen before, so a bad font is reported once, at the first
    // text that uses it.
    if (text->font.empty() || !fontsChecked_.insert(text->font).second) {
      continue;
    }
    const std::string where = file + ":" + engine::World::pathOf(text->gameObject()) + ":Text.font";
    if (text->font.find('/') != std::string::npos || !engine::Resources::isSafePath(text->font)) {
      faults.push_back(
          {where, "font \"" + text->font + "\" is not a plain file name under Fonts/"});
      continue;
    }
    std::optional<std::string> bytes;
    std::string path;
    // The first file that can be read wins, `.ttf` before `.otf`. `path` then still names that
    // file for the signature fault below.
    for (const char* extension : {".ttf", ".otf"}) {
      path = "Fonts/" + text->font + extension;
      if ((bytes = world.resources().loadFile(path))) {
        break;
      }
    }
    if (!bytes) {
      faults.push_back({where, "font \"" + text->font + "\": neither Fonts/" + text->font +
                                   ".ttf nor Fonts/" + text->font + ".otf can be read"});
      continue;
    }
    bool font = false;
    for (std::string_view signature : kFontSignatures) {
      // A file shorter than four bytes gives a shorter view, which equals none of the signatures.
      // The first signature holds zero bytes, which is why it was given an explicit length.
      font = font || std::string_view(*bytes).substr(0, 4) == signature;
    }
    if (!font) {
      faults.push_back({path, "not a TrueType or OpenType font"});
    }
  }
  // The sounds the clips of every animation player play by number.
  std::vector<engine::AnimationPlayer*> players;
  world.findComponents(players);
  for (const engine::AnimationPlayer* player : players) {
    for (const IndexedState& state : statesOf(world, player->gameObject())) {
      // For example, a call ("playSe", 5) adds `eventSoundPath(5)` to the set. A state whose clip
      // did not load has no calls and adds nothing.
      for (const auto& [handler, argument] : state.calls) {
        for (const SoundHandler& sound : kSoundHandlers) {
          if (sound.handler == handler) {
            soundsPlayed.insert(sound.path(argument));
          }
        }
      }
    }
  }
}

void ContentIndex::indexGameScreen(engine::World& world, game::GameUICommon& screen) {
  game::GameUICommon* ui = &screen;
  for (const game::MapSky& sky : game::mapSkies()) {
    skies[sky.mapNo] = ui->skyboxes.at(static_cast<std::size_t>(sky.skybox));
  }
  // If the camera reference is empty, `cameraFound` stays false, `cameraStates` stays empty and
  // the pose keeps its initial value.
  if (engine::GameObject* camera = ui->myCameraObj.get()) {
    cameraFound = camera->getComponent<engine::AnimationPlayer>() != nullptr;
    cameraStates = statesOf(world, *camera);
    engine::Transform& transform = camera->transform();
    cameraPosition = transform.localPosition();
    cameraRotation = transform.localRotation();
    // Each state is sampled by posing the live camera at time 0 and again at the clip's duration.
    // The scene's own pose is put back before each sample, so neither sample builds on the one
    // before, and the camera ends where it began.
    for (IndexedState& state : cameraStates) {
      if (std::shared_ptr<const engine::Clip> clip = world.animation().clip(state.clip)) {
        clip->apply(*camera, 0.0f);
        state.startPosition = transform.localPosition();
        state.startRotation = transform.localRotation();
        transform.setLocalPosition(cameraPosition);
        transform.setLocalRotation(cameraRotation);
        clip->apply(*camera, clip->duration);
      } else {
        // With no clip the camera has not been moved, so the end pose read below is the scene's
        // pose as well.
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
    // A map that fails to load keeps its number in `maps` but adds no objects; its diagnostics
    // become faults before the loop goes on.
    if (!world.loadSceneNow(scene, engine::LoadMode::Additive)) {
      takeDiagnostics(world, before);
      continue;
    }
    takeDiagnostics(world, before);
    takeLoadedScene(world, scene);
    int handle = 0;
    // Maps are loaded additively and stay loaded, so the handle is what tells this map's objects
    // from those of earlier maps. Without it, after Map1 and Map2 the sprites of Map1 would be
    // indexed a second time as map 2.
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
      // Empty references are skipped. An object listed without the component is reported here but
      // does not enter `objects`, which is filled from the sprites below.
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
      // Compares object identity, not path, so two objects with the same path are kept apart. An
      // unlisted sprite is still indexed, with `listed` false.
      indexed.listed = listed.count(&object) != 0;
      // The cast also accepts types derived from `BoxCollider`.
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
