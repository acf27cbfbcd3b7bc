/*
 * Captures the part of a running game that decides its next moves, and can write it as text, hash
 * it, compare it and put it back. captureGameState copies live objects into plain values;
 * gameStateText writes those in a fixed order and gameStateChecksum hashes the text.
 * restoreGameState goes the other way: it reaches the right map, sets the record, rows and items,
 * then the screen's details, and finally captures again to compare the result with what was asked
 * for. A field added to the capture must also be added to the text and to gameStateDifferences,
 * because both list their fields by hand.
 */
#include "game/app/game_state.h"

#include <charconv>
#include <cstring>

#include "engine/animation/animation_player.h"
#include "engine/collider.h"
#include "engine/world.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"

namespace game {

namespace {

/// The longest a restored state's animations are given to reach their last frames.
constexpr double kSettleSeconds = 60.0;

// A screen already marked destroyed counts as none, so callers do not read from or write to one
// that is going away.
GameUICommon* liveScreen(const engine::World& world) {
  GameUICommon* ui = GameUICommon::of(world);
  return ui != nullptr && !ui->isDestroyed() ? ui : nullptr;
}

// Accepts null and passes it on, which lets callers write liveMap(liveScreen(world)) without a
// check in between.
MapCommonBase* liveMap(GameUICommon* ui) {
  engine::GameObject* root = ui ? ui->nowMapObj.get() : nullptr;
  return root != nullptr && !root->isDestroyed() ? root->getComponent<MapCommonBase>() : nullptr;
}

// Gives the manager's own record, not a copy: reachMap and restoreGameState change the game's
// record through this pointer.
GameSaveData* liveRecord() {
  MyAppCommon* root = MyAppCommon::m_instance.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  return saves ? saves->gameSaveData() : nullptr;
}

EscapeEventDataManager* liveTable() {
  MyAppCommon* root = MyAppCommon::m_instance.get();
  return root ? root->escapeEventDataManager() : nullptr;
}

// The map object knows only the handle of its scene, so the scene is looked up by handle and the
// number read from its name. The result is 0 when no loaded scene matches or the name is not that
// of a map scene.
int loadedMapNo(engine::World& world, const MapCommonBase& map) {
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    if (scene.handle == map.gameObject().sceneHandle()) {
      return mapNoOfScene(scene.name);
    }
  }
  return 0;
}

// Whatever is missing leaves its fields at their defaults, so two captures without a camera or a
// map agree on those fields.
GameStateCapture::Screen captureScreen(engine::World& world, GameUICommon& ui) {
  GameStateCapture::Screen s;
  s.gameStatus = static_cast<int>(ui.gameStatus());
  s.person = ui.nowPersonFlag();
  s.personNo = ui.nowPersonNo();
  if (engine::GameObject* cameraObject = ui.myCameraObj.get()) {
    s.camera = true;
    if (auto* camera = cameraObject->getComponent<GameSceneCameraCommon>()) {
      s.cameraEvent = camera->re_eventNo;
      s.cameraCount = camera->re_eventCount;
    }
    s.cameraPosition = cameraObject->transform().localPosition();
    s.cameraRotation = cameraObject->transform().localRotation();
  }
  if (MapCommonBase* map = liveMap(&ui)) {
    s.map = true;
    s.mapNo = loadedMapNo(world, *map);
    s.buffer = map->countEventStr;
    s.objects.reserve(map->eventList.size());
    // Each slot of the list gets an entry, an empty reference included, because restoreObjects
    // matches bits to objects by index. Shown and tappable gives 3, shown only 1, hidden 0; 2
    // alone cannot occur, since takesTaps also requires the object to be active.
    for (const auto& ref : map->eventList) {
      const engine::GameObject* object = ref.get();
      std::uint8_t bits = 0;
      if (object != nullptr && object->activeInHierarchy()) {
        bits |= 1;
      }
      if (object != nullptr && takesTaps(*object)) {
        bits |= 2;
      }
      s.objects.push_back(bits);
    }
  }
  s.items.reserve(ui.getItemList.size());
  for (const EscapeItemDataPtr& item : ui.getItemList) {
    s.items.push_back(item->itemId);
  }
  s.equipped = ui.equipItemData ? ui.equipItemData->itemId : 0;
  return s;
}

// The game screen on the state's map, at rest: brought up from the record in memory, and the
// map loaded when another is shown. Empty, or why not.
std::string reachMap(engine::World& world, int mapNo, const std::function<bool()>& untilRest) {
  MyAppCommon* root = MyAppCommon::m_instance.get();
  GameSaveData* record = liveRecord();
  if (root == nullptr || record == nullptr) {
    return "there is no saved record in memory";
  }
  if (liveScreen(world) == nullptr || liveMap(liveScreen(world)) == nullptr) {
    root->loadGameFlag = false;
    world.loadScene(scene_names::kGame);
    if (!untilRest() || liveScreen(world) == nullptr) {
      return "the game screen does not come back";
    }
  }
  // Looked up again instead of kept from before, since loading a scene can replace both the screen
  // and the map.
  MapCommonBase* map = liveMap(liveScreen(world));
  // Skipped when the screen already shows the wanted map, so at most one further load is needed.
  // The startMapNo written here is provisional: restoreGameState later replaces the whole record.
  if (map == nullptr || loadedMapNo(world, *map) != mapNo) {
    record->startMapNo = mapNo;
    liveScreen(world)->loadMapScene(mapNo);
    if (!untilRest() || liveScreen(world) == nullptr || liveMap(liveScreen(world)) == nullptr) {
      return "map " + std::to_string(mapNo) + " does not come to rest";
    }
  }
  return {};
}

// The state's event objects: shown or hidden, their rows applied, their colliders set.
void restoreObjects(MapCommonBase& map, EscapeEventDataManager& table,
                    const std::vector<std::uint8_t>& objects) {
  // Needs objects to be as long as eventList, which restoreGameState checks beforehand; the index
  // is not checked here.
  for (std::size_t k = 0; k < map.eventList.size(); ++k) {
    engine::GameObject* object = map.eventList[k].get();
    auto* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
    // Entries without an EventSpriteCommon are left entirely as they are, their active state
    // included.
    if (sprite == nullptr) {
      continue;
    }
    object->setActive((objects[k] & 1) != 0);
    if (EscapeEventDataPtr row = table.getEventDataSaveFlag(sprite->myEventNo)) {
      sprite->event_data = row;
      sprite->changeEventObj(*row, *object);
    }
    // Done after changeEventObj so that the captured bit has the last word on the colliders. The
    // capture holds one bit per object, not per collider, so all box colliders of the object get
    // the same setting.
    for (const auto& component : object->components()) {
      if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) {
        box->setEnabled((objects[k] & 2) != 0);
      }
    }
  }
}

// The trailing space separates the numbers: without it 1 and 23 would read the same as 12 and 3.
void appendNumber(std::string& out, long long value) {
  out += std::to_string(value);
  out += ' ';
}

// "Map7Scene" is written as "9 Map7Scene ". A reader takes nine characters after the first space,
// so spaces inside a string do no harm.
void appendString(std::string& out, std::string_view text) {
  appendNumber(out, static_cast<long long>(text.size()));
  out += text;
  out += ' ';
}

void appendBits(std::string& out, float value) {
  // memcpy, not std::bit_cast: the WebAssembly toolchain's libc++ has no bit_cast.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  appendNumber(out, bits);
}

// Every list is preceded by its length, and so is each inner list: {{1, 2}, {3}} gives "2 2 1 2 1
// 3 ". Without the inner lengths it would look the same as {{1}, {2, 3}}.
void appendRecord(std::string& out, const GameSaveData& record) {
  appendNumber(out, record.startMapNo);
  appendNumber(out, record.nowBgmNo);
  appendNumber(out, record.clearFlag);
  appendNumber(out, record.trueFlag);
  out += "saved ";
  appendNumber(out, static_cast<long long>(record.eventSaveList.size()));
  for (const std::vector<std::int32_t>& pair : record.eventSaveList) {
    appendNumber(out, static_cast<long long>(pair.size()));
    for (const std::int32_t value : pair) {
      appendNumber(out, value);
    }
  }
  appendNumber(out, static_cast<long long>(record.itemSaveList.size()));
  for (const std::int32_t item : record.itemSaveList) {
    appendNumber(out, item);
  }
}

// The order and the words written here feed the checksum, so changing either changes the checksum
// of states that are otherwise the same.
void appendScreen(std::string& out, const GameStateCapture::Screen& s) {
  appendNumber(out, s.gameStatus);
  appendNumber(out, s.mapNo);
  appendNumber(out, s.person ? 1 : 0);
  appendNumber(out, s.personNo);
  if (s.camera) {
    appendNumber(out, s.cameraEvent);
    appendNumber(out, s.cameraCount);
    for (const float v :
         {s.cameraPosition.x, s.cameraPosition.y, s.cameraPosition.z, s.cameraRotation.x,
          s.cameraRotation.y, s.cameraRotation.z, s.cameraRotation.w}) {
      appendBits(out, v);
    }
  } else {
    out += "nocamera ";
  }
  if (s.map) {
    appendString(out, s.buffer);
    out += "objects ";
    appendNumber(out, static_cast<long long>(s.objects.size()));
    for (const std::uint8_t bits : s.objects) {
      // Each mark is a single digit from 0 to 3 and needs no separator: marks 3, 1 and 0 are
      // written as "objects 3 310 ".
      out += static_cast<char>('0' + bits);
    }
    out += ' ';
  } else {
    out += "nomap ";
  }
  out += "items ";
  appendNumber(out, static_cast<long long>(s.items.size()));
  for (const std::int32_t item : s.items) {
    appendNumber(out, item);
  }
  out += "equipped ";
  if (s.equipped != 0) {
    appendNumber(out, s.equipped);
  } else {
    out += "none ";
  }
}

}  // namespace

int mapNoOfScene(std::string_view name) {
  constexpr std::string_view kHead = "Map";
  constexpr std::string_view kTail = "Scene";
  // The name must be longer than the 3 + 5 characters of head and tail, so "MapScene" fails here
  // and at least one character is left to parse.
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) ||
      !name.ends_with(kTail)) {
    return 0;
  }
  const std::string_view digits =
      name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The number counts only if parsing used up every character: "Map7bScene" stops at the b and
  // gives 0. A number too large for int sets ec, and "Map-7Scene" parses as -7 but fails the test
  // for a positive value.
  return ec == std::errc() && end == digits.data() + digits.size() && number > 0 ? number : 0;
}

// Everything is copied by value, so the result stays valid while the world moves on. The record
// and the screen stay unset when they do not exist.
GameStateCapture captureGameState(engine::World& world) {
  GameStateCapture state;
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    state.scenes.push_back(scene.name);
  }
  if (const GameSaveData* record = liveRecord()) {
    state.record = *record;
  }
  if (GameUICommon* ui = liveScreen(world)) {
    state.screen = captureScreen(world, *ui);
  }
  if (const EscapeEventDataManager* table = liveTable()) {
    state.rows = table->currentRows();
  }
  return state;
}

std::string restoreGameState(engine::World& world, const GameStateCapture& state,
                             const std::function<bool()>& untilRest) {
  // Checked before anything is touched, so a state that cannot be restored leaves the world
  // unchanged.
  if (!state.screen || !state.screen->map || !state.record) {
    return "the state has no game screen on a map";
  }
  const GameStateCapture::Screen& s = *state.screen;
  if (std::string why = reachMap(world, s.mapNo, untilRest); !why.empty()) {
    return why;
  }
  // Fetched only after reachMap, whose scene loads can replace these objects. Its success also
  // means that the screen and the map exist, so neither is tested again.
  GameUICommon* ui = liveScreen(world);
  MapCommonBase* map = liveMap(ui);
  EscapeEventDataManager* table = liveTable();
  EscapeItemDataManager* items = MyAppCommon::m_instance->escapeItemDataManager();
  if (table == nullptr || items == nullptr) {
    return "the game has no tables";
  }
  // The marks are matched to objects by position; with another length they would land on the wrong
  // objects or run past the end.
  if (map->eventList.size() != s.objects.size()) {
    return "map " + std::to_string(s.mapNo) + " has other event objects";
  }
  // What a continue takes from the record: the record itself, the events' rows, the items.
  *liveRecord() = *state.record;
  // Has to come before restoreObjects, which asks the table for the row now in force for each
  // event.
  table->setCurrentRows(state.rows);
  std::vector<EscapeItemDataPtr> carried;
  for (const std::int32_t id : s.items) {
    // An id without item data is left out here instead of stopping the restore; the comparison at
    // the end is what tells the caller.
    if (EscapeItemDataPtr item = items->getItemData(id)) {
      carried.push_back(std::move(item));
    }
  }
  ui->restoreCarried(std::move(carried), s.equipped);
  // What it does not: the moment's status, view, camera, buffer and objects.
  ui->setGameStatus(static_cast<GameStatus>(s.gameStatus));
  ui->openView().restore(s.person, s.personNo);
  engine::GameObject* cameraObject = ui->myCameraObj.get();
  if (auto* camera = cameraObject ? cameraObject->getComponent<GameSceneCameraCommon>() : nullptr) {
    camera->re_eventNo = s.cameraEvent;
    camera->re_eventCount = s.cameraCount;
  }
  restoreObjects(*map, *table, s.objects);
  map->countEventStr = s.buffer;
  ui->dispMoveBackBtn();
  // Every clip runs on to its last frame at once. The camera's clip is over at rest; its pose
  // is set after, as it was.
  world.step(kSettleSeconds);
  if (cameraObject != nullptr) {
    // Stopped before the pose is set, so that no clip can move the camera away from it afterwards.
    if (auto* player = cameraObject->getComponent<engine::AnimationPlayer>()) {
      player->stop();
    }
    cameraObject->transform().setLocalPosition(s.cameraPosition);
    cameraObject->transform().setLocalRotation(s.cameraRotation);
  }
  // Success is judged by capturing the world again, not by the steps having run. The loaded scenes
  // are compared too, so an additional scene is reported even when the screen matches.
  return gameStateDifferences(state, captureGameState(world));
}

std::string gameStateDifferences(const GameStateCapture& a, const GameStateCapture& b) {
  std::string d;
  // Joins the names with commas: after "map", a differing pose makes the text "map, camera pose".
  auto note = [&d](bool differs, const char* what) {
    if (differs) {
      d += d.empty() ? what : std::string(", ") + what;
    }
  };
  note(a.scenes != b.scenes, "scenes");
  note(a.record != b.record, "record");
  note(a.rows != b.rows, "event states");
  // When just one side has a screen, this single entry covers it; the details below are compared
  // when both have one.
  note(a.screen.has_value() != b.screen.has_value(), "game screen");
  if (a.screen && b.screen) {
    const GameStateCapture::Screen& x = *a.screen;
    const GameStateCapture::Screen& y = *b.screen;
    note(x.gameStatus != y.gameStatus, "game status");
    note(x.map != y.map || x.mapNo != y.mapNo, "map");
    note(x.person != y.person || x.personNo != y.personNo, "view");
    note(x.camera != y.camera || x.cameraEvent != y.cameraEvent || x.cameraCount != y.cameraCount,
         "camera pair");
    note(x.cameraPosition != y.cameraPosition || x.cameraRotation != y.cameraRotation,
         "camera pose");
    note(x.buffer != y.buffer, "sequence buffer");
    note(x.objects != y.objects, "shown or tappable objects");
    note(x.items != y.items, "items");
    note(x.equipped != y.equipped, "equipped item");
  }
  return d;
}

// Each part starts with its own word on a new line, and "none" marks a missing record or screen. A
// default-built state gives four lines: scenes with nothing after it, record none, game none,
// events 0.
std::string gameStateText(const GameStateCapture& state) {
  std::string out;
  out += "scenes ";
  for (const std::string& scene : state.scenes) {
    appendString(out, scene);
  }
  out += "\nrecord ";
  if (state.record) {
    appendRecord(out, *state.record);
  } else {
    out += "none ";
  }
  out += "\ngame ";
  if (state.screen) {
    appendScreen(out, *state.screen);
  } else {
    out += "none ";
  }
  out += "\nevents ";
  appendNumber(out, static_cast<long long>(state.rows.size()));
  for (const std::uint32_t row : state.rows) {
    appendNumber(out, row);
  }
  out += '\n';
  return out;
}

std::string gameStateText(engine::World& world) {
  return gameStateText(captureGameState(world));
}

// Each byte is mixed in by exclusive or and then multiplied, with the product wrapping at 64 bits.
// Empty input returns the starting value.
std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string gameStateChecksum(engine::World& world) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t hash = fnv1a64(gameStateText(world));
  std::string hex(16, '0');
  // Fills the text from the right, four bits at a time: a hash ending in 2f puts f at index 15 and
  // 2 at index 14. High zero digits stay as '0', so the length is always 16.
  for (int i = 15; i >= 0; --i) {
    hex[static_cast<size_t>(i)] = kDigits[hash & 0xfu];
    hash >>= 4;
  }
  return hex;
}

// One enabled box collider is enough, and colliders of other types are not considered.
// captureScreen takes its second bit from this.
bool takesTaps(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) {
    return false;
  }
  for (const auto& component : object.components()) {
    auto* box = dynamic_cast<engine::BoxCollider*>(component.get());
    if (box != nullptr && box->isActiveAndEnabled()) {
      return true;
    }
  }
  return false;
}

}  // namespace game
