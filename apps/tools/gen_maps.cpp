// Compiles the maps' authoring files, resources/Maps/Map<N>.json, into the files the game reads
// (committed; run it again after changing a map file):
//
// - Scenes/Map<N>Scene.json: the map root, its placeholder camera, the room's parts and the
//   event objects (EventSpriteCommon, box collider, model, animation states);
// - Anim/Map<N>/<object><state>.json: the event objects' own clips;
// - Anim/Camera/<state>.json: the camera states the map names, listed on the game camera of
//   Scenes/GameScene.json (only that list is rewritten there);
// - the rows of CsvFile/EventList, SpeakList, HintList, ItemList and PuzzleList that the map
//   files declare, in place of the old rows of the same event, hint, item or puzzle (new ones at
//   the end). Rows of what no map file declares are kept as they are.
//
//   gen_maps [--verify] [RESOURCES_DIR]
//
// --verify writes nothing and exits 1 naming every file that differs from what the map files
// give. The output depends only on the map files and the kept rows: running it again writes the
// same bytes. Faults name the file and the field ("Maps/Map1.json: events[2].rows[0].kind").
// The form is described in docs/content.md, "Writing a map".

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "game/core/defines_common.h"
#include "game/core/event_kind.h"

namespace fs = std::filesystem;
// Map files keep the order they are written in: objects, states and rows come out in it.
using json = nlohmann::ordered_json;
using ordered = nlohmann::ordered_json;

namespace {

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A place in a map file, for the faults.
struct Where {
  std::string file;
  std::string path;
  Where at(const std::string& key) const { return {file, path.empty() ? key : path + "." + key}; }
  Where at(std::size_t index) const { return {file, path + "[" + std::to_string(index) + "]"}; }
  [[noreturn]] void fail(const std::string& what) const {
    throw Fault(file + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what);
  }
};

void onlyKeys(const json& object, const Where& where, std::initializer_list<const char*> keys) {
  if (!object.is_object())
    where.fail("expected an object");
  for (const auto& [key, value] : object.items()) {
    const std::string& name = key;
    if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return name == k; }) ==
        keys.end()) {
      where.at(key).fail("unknown field");
    }
  }
}

int intAt(const json& object, const char* key, const Where& where, int fallback) {
  if (!object.contains(key))
    return fallback;
  const json& value = object.at(key);
  if (!value.is_number_integer())
    where.at(key).fail("expected a whole number");
  return value.get<int>();
}

bool boolAt(const json& object, const char* key, const Where& where, bool fallback) {
  if (!object.contains(key))
    return fallback;
  const json& value = object.at(key);
  if (!value.is_boolean())
    where.at(key).fail("expected true or false");
  return value.get<bool>();
}

std::string textAt(const json& object, const char* key, const Where& where,
                   const std::string& fallback) {
  if (!object.contains(key))
    return fallback;
  const json& value = object.at(key);
  if (!value.is_string())
    where.at(key).fail("expected a text");
  return value.get<std::string>();
}

// A text that goes into a comma-separated table, which has no quoting.
std::string cell(const std::string& text, const Where& where) {
  if (text.find_first_of(",\r\n") != std::string::npos) {
    where.fail("a table text may not hold a comma or a line break");
  }
  return text;
}

// An English text, the last field of its line: commas are part of it, a line break is not.
std::string lastCell(const std::string& text, const Where& where) {
  if (text.find_first_of("\r\n") != std::string::npos) {
    where.fail("a table text may not hold a line break");
  }
  return text;
}

json vec3(const json& value, const Where& where) {
  if (!value.is_array() || value.size() != 3 ||
      !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
    where.fail("expected three numbers");
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// Event rows.

game::EventKind kindOf(const json& value, const Where& where) {
  const int last = static_cast<int>(game::kEventKinds.size()) - 1;
  if (value.is_number_integer()) {
    const std::optional<game::EventKind> kind = game::eventKindOf(value.get<int>());
    if (!kind)
      where.fail("a kind is 0 to " + std::to_string(last));
    return *kind;
  }
  if (value.is_string()) {
    if (const std::optional<game::EventKind> kind = game::eventKindNamed(value.get<std::string>()))
      return *kind;
  }
  std::string names;
  for (const game::EventKind kind : game::kEventKinds)
    names += (names.empty() ? "" : ", ") + std::string(game::eventKindName(kind));
  where.fail("expected a kind: 0 to " + std::to_string(last) + " or " + names);
}

std::string flag(bool value) {
  return value ? "True" : "False";
}

struct Tables {
  std::vector<std::string> eventRows;  // EventList lines without the header
  std::vector<std::string> speakRows;
  std::vector<std::string> hintRows;
  std::vector<std::string> itemRows;
  std::vector<std::string> puzzleRows;
  // The English tables beside the Japanese ones (CsvFile/en/), when the content has them:
  // every text then gives its English too.
  bool english = false;
  std::vector<std::string> enSpeakRows;
  std::vector<std::string> enHintRows;
  std::vector<std::string> enItemRows;
  std::set<int> events, hints, items;
  std::set<std::string> puzzles;
};

// One event's rows; the first row listed is the event's first state.
void compileRows(int eventNo, const json& rows, const Where& where, Tables& tables) {
  if (!rows.is_array() || rows.empty())
    where.fail("expected a list of rows");
  if (!tables.events.insert(eventNo).second) {
    where.fail("event " + std::to_string(eventNo) + " is given rows twice");
  }
  std::set<int> states;
  std::set<int> spoken;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& row = rows[i];
    const Where w = where.at(i);
    onlyKeys(row, w,
             {"s", "kind", "id", "id2", "act", "show", "action", "after", "change", "changeAction",
              "next", "save", "clear", "se", "noSe", "hint", "say", "memo"});
    if (!row.contains("s"))
      w.at("s").fail("every row names its state");
    const int state = intAt(row, "s", w, 0);
    if (!states.insert(state).second)
      w.at("s").fail("state given twice");
    const game::EventKind kind =
        row.contains("kind") ? kindOf(row.at("kind"), w.at("kind")) : game::EventKind::None;
    const int idNo = intAt(row, "id", w, 0);
    std::string changeEvents = "0", changeStates = "0";
    bool changed = false;
    if (row.contains("change")) {
      const json& change = row.at("change");
      const Where wc = w.at("change");
      if (!change.is_array() || change.empty())
        wc.fail("expected a list of [event, state]");
      changeEvents.clear();
      changeStates.clear();
      for (std::size_t k = 0; k < change.size(); ++k) {
        const json& pair = change[k];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            !pair[1].is_number_integer()) {
          wc.at(k).fail("expected [event, state]");
        }
        if (k > 0) {
          changeEvents += '-';
          changeStates += '-';
        }
        changeEvents += std::to_string(pair[0].get<int>());
        changeStates += std::to_string(pair[1].get<int>());
      }
      changed = true;
    }
    const bool hasAfter = row.contains("after");
    std::ostringstream line;
    line << eventNo << ',' << state << ',' << game::eventKindNumber(kind) << ',' << idNo << ','
         << intAt(row, "id2", w, 0) << ",0.0,0.0," << intAt(row, "act", w, 0) << ",0,"
         << flag(boolAt(row, "show", w, true)) << ',' << flag(boolAt(row, "action", w, false))
         << ',' << flag(hasAfter) << ',' << intAt(row, "after", w, 0) << ',' << flag(changed) << ','
         << changeEvents << ',' << changeStates << ','
         << flag(boolAt(row, "changeAction", w, false)) << ','
         << flag(boolAt(row, "next", w, false)) << ',' << flag(i == 0) << ','
         << flag(boolAt(row, "save", w, false)) << ',' << flag(boolAt(row, "clear", w, false))
         << ',' << intAt(row, "se", w, 0) << ',' << intAt(row, "noSe", w, 0) << ','
         << intAt(row, "hint", w, 0) << ',' << cell(textAt(row, "memo", w, ""), w.at("memo"));
    tables.eventRows.push_back(line.str());
    // A message row's lines, keyed by its idNo (a refusal of a mesUse row by its id2No).
    if (row.contains("say")) {
      const json& say = row.at("say");
      const Where ws = w.at("say");
      const int key = kind == game::EventKind::MessageUseItem ? intAt(row, "id2", w, 0) : idNo;
      if (!say.is_array() || say.empty())
        ws.fail("expected a list of lines");
      if (!spoken.insert(key).second)
        ws.fail("the lines of this message are given twice");
      for (std::size_t k = 0; k < say.size(); ++k) {
        std::string text;
        std::string english;
        int color = 0;
        if (say[k].is_string()) {
          text = say[k].get<std::string>();
        } else if (say[k].is_object()) {
          onlyKeys(say[k], ws.at(k), {"t", "en", "color"});
          text = textAt(say[k], "t", ws.at(k), "");
          english = textAt(say[k], "en", ws.at(k), "");
          color = intAt(say[k], "color", ws.at(k), 0);
        } else {
          ws.at(k).fail("expected a line or {\"t\": line, \"en\": English, \"color\": n}");
        }
        if (text.empty()) {
          ws.at(k).fail("an empty line");
        }
        const std::string id =
            std::to_string(eventNo) + ',' + std::to_string(key) + ',' + std::to_string(k + 1);
        tables.speakRows.push_back(id + ',' + std::to_string(color) + ",0," + cell(text, ws.at(k)));
        if (tables.english) {
          if (english.empty()) {
            ws.at(k).at("en").fail("the line has no English");
          }
          tables.enSpeakRows.push_back(id + ',' + lastCell(english, ws.at(k).at("en")));
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes and clips.

struct Output {
  std::map<std::string, std::string> files;  // path under the resources -> bytes
  std::vector<std::string> cameraStates;  // in map order, each once
};

// Named camera poses of a map: {"pos": [x, y, z], "rot": [x, y, z]}.
using Poses = std::map<std::string, json>;

// A number as the generated files write it: four decimals, whole numbers without a point.
json tidy(double v) {
  const double rounded = std::round(v * 10000.0) / 10000.0;
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9)
    return static_cast<long long>(rounded);
  return rounded;
}

engine::Vec3 toVec3(const json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

json fromVec3(engine::Vec3 v) {
  return json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
}

// Euler angles as the files write them, each in (-180, 180].
json fromRotation(engine::Quat q) {
  engine::Vec3 e = q.toEuler();
  for (float* angle : {&e.x, &e.y, &e.z}) {
    *angle = static_cast<float>(tidy(*angle > 180.0f ? *angle - 360.0f : *angle).get<double>());
    if (*angle <= -180.0f)
      *angle += 360.0f;
  }
  return fromVec3(e);
}

// Where a map's room stands in the world. The game camera keeps its pose from map to map (a
// map change does not move it), so every map view is seen from the camera's pose in
// GameScene.json. A map file whose "map" pose is elsewhere is placed instead: its root is
// turned and moved so that the camera, where it stands, sees the room as from that pose, and
// the camera states' poses are carried along. Everything under the root, the objects' own clips
// too, stays in the room's coordinates as written.
struct Placement {
  bool moved = false;
  engine::Vec3 offset;
  engine::Quat turn;

  // The placement that brings the pose (position, Euler angles) to the camera's pose.
  static Placement bringing(const json& pose, engine::Vec3 cameraPosition,
                            engine::Quat cameraRotation) {
    Placement p;
    const engine::Vec3 at = toVec3(pose.at("pos"));
    const engine::Quat facing = engine::Quat::fromEuler(toVec3(pose.at("rot")));
    p.turn = cameraRotation * facing.inverse();
    p.offset = cameraPosition - p.turn.rotate(at);
    const engine::Vec3 d = p.offset;
    p.moved = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) > 1e-5f ||
              std::fabs(p.turn.w) < 1.0f - 1e-7f;
    return p;
  }
  json point(const json& v) const { return fromVec3(offset + turn.rotate(toVec3(v))); }
  json rotation(const json& v) const {
    return fromRotation(turn * engine::Quat::fromEuler(toVec3(v)));
  }
  json pose(const json& p) const {
    return json{{"pos", point(p.at("pos"))}, {"rot", rotation(p.at("rot"))}};
  }
  // A camera clip written out: its position and rotation keys, placed.
  json cameraClip(json clip) const {
    if (!clip.contains("curves") || !clip.at("curves").is_array())
      return clip;
    for (json& curve : clip.at("curves")) {
      if (curve.contains("path") || !curve.contains("keys") || !curve.at("keys").is_array())
        continue;
      const std::string property = curve.value("property", "");
      for (json& key : curve.at("keys")) {
        if (!key.contains("v"))
          continue;
        if (property == "position")
          key["v"] = point(key.at("v"));
        else if (property == "rotation")
          key["v"] = rotation(key.at("v"));
      }
    }
    return clip;
  }
};

// The game camera's pose in GameScene.json, where every map view is seen from.
struct CameraPose {
  engine::Vec3 position;
  engine::Quat rotation;
};

CameraPose gameCameraPose(const fs::path& file);

// The pose, read from the game scene when a map first needs it (after the map's own faults).
class GameCamera {
 public:
  explicit GameCamera(fs::path scene) : scene_(std::move(scene)) {}
  const CameraPose& pose() {
    if (!pose_)
      pose_ = gameCameraPose(scene_);
    return *pose_;
  }

 private:
  fs::path scene_;
  std::optional<CameraPose> pose_;
};

// A straight move of one property from a value to another over the clip.
json line(const char* property, const json& path, const json& from, const json& to,
          const json& time) {
  json curve = json::object();
  if (!path.is_null())
    curve["path"] = path;
  curve["property"] = property;
  curve["keys"] = json::array({json{{"t", 0}, {"v", from}}, json{{"t", time}, {"v", to}}});
  return curve;
}

// The short forms of a clip, expanded:
// - a camera move {"from": pose, "to": pose, "time": s}: position and rotation from one pose of
//   the map's "poses" to the other;
// - an object's move {"time": s, "path": child, "move": [from, to], "turn": [from, to],
//   "size": [from, to]}: position, rotation and scale of the child (the object itself without a
//   path) in a straight line.
// A clip with "duration" is written as it is.
json expandClip(const json& clip, const Where& where, const Poses& poses) {
  if (!clip.is_object())
    where.fail("expected a clip");
  if (clip.contains("duration"))
    return clip;
  onlyKeys(clip, where,
           {"time", "from", "to", "path", "move", "turn", "size", "events", "se", "end"});
  if (!clip.contains("time") || !clip.at("time").is_number()) {
    where.at("time").fail("expected the clip's length in seconds");
  }
  const json& time = clip.at("time");
  json out{{"duration", time}, {"curves", json::array()}};
  if (clip.contains("from") || clip.contains("to")) {
    const auto pose = [&](const char* key) -> const json& {
      const std::string name = textAt(clip, key, where, "");
      const auto found = poses.find(name);
      if (found == poses.end())
        where.at(key).fail("no pose " + name + " in the map's poses");
      return found->second;
    };
    const json& from = pose("from");
    const json& to = pose("to");
    out["curves"].push_back(line("position", nullptr, from.at("pos"), to.at("pos"), time));
    out["curves"].push_back(line("rotation", nullptr, from.at("rot"), to.at("rot"), time));
  }
  const json path = clip.contains("path") ? clip.at("path") : json(nullptr);
  for (const auto& [key, property] :
       {std::pair{"move", "position"}, std::pair{"turn", "rotation"}, std::pair{"size", "scale"}}) {
    if (!clip.contains(key))
      continue;
    const json& ends = clip.at(key);
    if (!ends.is_array() || ends.size() != 2)
      where.at(key).fail("expected [from, to]");
    out["curves"].push_back(line(property, path, vec3(ends[0], where.at(key).at(0)),
                                 vec3(ends[1], where.at(key).at(1)), time));
  }
  for (const char* key : {"events", "se", "end"}) {
    if (clip.contains(key))
      out[key] = clip.at(key);
  }
  return out;
}

// A clip as written, with two shorthands: "se": n plays event sound n at its start, "end":
// handler calls that end operation at its end.
std::string clipText(const json& clip, const Where& where) {
  onlyKeys(clip, where, {"duration", "curves", "events", "se", "end"});
  if (!clip.contains("duration") || !clip.at("duration").is_number()) {
    where.at("duration").fail("expected the clip's length in seconds");
  }
  ordered out;
  out["duration"] = clip.at("duration");
  out["curves"] = clip.contains("curves") ? ordered(clip.at("curves")) : ordered::array();
  ordered events = clip.contains("events") ? ordered(clip.at("events")) : ordered::array();
  if (clip.contains("se")) {
    events.insert(
        events.begin(),
        ordered{{"t", 0}, {"handler", "eventSePlay"}, {"arg", intAt(clip, "se", where, 0)}});
  }
  if (clip.contains("end")) {
    events.push_back(
        ordered{{"t", clip.at("duration")}, {"handler", textAt(clip, "end", where, "")}});
  }
  if (!events.empty())
    out["events"] = events;
  return out.dump() + "\n";
}

struct SceneBuilder {
  ordered objects = ordered::array();
  std::set<int> fixedIds;  // the ids the map file gives; the others are numbered around them
  int lastId = 3;

  // An object's id: the one it gives (kept when objects are added before it, so that what
  // refers to it stays right), else the next one free.
  int idOf(const json& object, const Where& where) {
    if (object.contains("id"))
      return intAt(object, "id", where, 0);
    do {
      ++lastId;
    } while (fixedIds.count(lastId) > 0);
    return lastId;
  }

  // Collects the ids given anywhere under `node` (parts, models, event objects).
  void collectIds(const json& node, const Where& where) {
    if (node.is_array()) {
      for (std::size_t i = 0; i < node.size(); ++i)
        collectIds(node[i], where.at(i));
      return;
    }
    if (!node.is_object())
      return;
    if (node.contains("id")) {
      const int id = intAt(node, "id", where, 0);
      if (id < 4)
        where.at("id").fail("ids 1 to 3 are the root, its camera and the room");
      if (!fixedIds.insert(id).second)
        where.at("id").fail("id given twice");
    }
    for (const char* key : {"parts", "model"}) {
      if (node.contains(key))
        collectIds(node.at(key), where.at(key));
    }
  }

  ordered& add(const std::string& name, int id, int parent) {
    ordered object;
    object["id"] = id;
    object["name"] = name;
    if (parent != 0)
      object["parent"] = parent;
    objects.push_back(object);
    return objects.back();
  }

  static void transform(ordered& object, const json& part, const Where& where) {
    ordered t;
    if (part.contains("pos"))
      t["position"] = vec3(part.at("pos"), where.at("pos"));
    if (part.contains("rot"))
      t["rotation"] = vec3(part.at("rot"), where.at("rot"));
    if (part.contains("scale"))
      t["scale"] = vec3(part.at("scale"), where.at("scale"));
    if (!t.empty())
      object["transform"] = t;
  }

  // A part: a named object with a transform, a primitive solid if it gives a shape, and its
  // own parts under it.
  int part(const json& p, const Where& where, int parent, const std::string& fallbackName) {
    onlyKeys(p, where,
             {"id", "name", "pos", "rot", "scale", "shape", "color", "material", "parts"});
    const int id = idOf(p, where);
    ordered& object = add(textAt(p, "name", where, fallbackName), id, parent);
    transform(object, p, where);
    ordered components = ordered::array();
    if (p.contains("shape")) {
      ordered mesh{{"type", "MeshRenderer"}, {"shape", textAt(p, "shape", where, "")}};
      if (p.contains("material"))
        mesh["material"] = textAt(p, "material", where, "");
      if (p.contains("color"))
        mesh["color"] = textAt(p, "color", where, "");
      components.push_back(mesh);
    } else if (p.contains("material") || p.contains("color")) {
      where.fail("a colour or material needs a shape");
    }
    object["components"] = components;
    parts(p, where, id);
    return id;
  }

  void parts(const json& owner, const Where& where, int parent) {
    if (!owner.contains("parts"))
      return;
    const json& list = owner.at("parts");
    if (!list.is_array())
      where.at("parts").fail("expected a list of parts");
    for (std::size_t i = 0; i < list.size(); ++i) {
      part(list[i], where.at("parts").at(i), parent, "Part");
    }
  }
};

void compileMap(const fs::path& file, GameCamera& camera, Output& output, Tables& tables) {
  std::ifstream in(file, std::ios::binary);
  json map;
  const Where top{"Maps/" + file.filename().string(), ""};
  try {
    map = json::parse(in);
  } catch (const json::parse_error& e) {
    top.fail(std::string("not JSON: ") + e.what());
  }
  onlyKeys(map, top,
           {"map", "memo", "poses", "camera", "dummyCamera", "room", "clips", "events", "items",
            "hints", "puzzles"});
  const int mapNo = intAt(map, "map", top, 0);
  if (mapNo < 1 || mapNo > game::kMapCount)
    top.at("map").fail("a map number is 1 to " + std::to_string(game::kMapCount));
  const std::string expected = "Map" + std::to_string(mapNo) + ".json";
  if (file.filename().string() != expected)
    top.at("map").fail("the file must be " + expected);
  const std::string mapName = "Map" + std::to_string(mapNo);

  SceneBuilder scene;
  if (map.contains("room"))
    scene.collectIds(map.at("room"), top.at("room"));
  if (map.contains("events"))
    scene.collectIds(map.at("events"), top.at("events"));
  scene.add(mapName, 1, 0);
  ordered& dummy = scene.add("DammyCamera", 2, 1);
  dummy["transform"] = ordered{{"position", map.contains("dummyCamera")
                                                ? vec3(map.at("dummyCamera"), top.at("dummyCamera"))
                                                : json::array({0, 1, -10})}};
  dummy["components"] = ordered::array({ordered{{"type", "Camera"}}});
  ordered& room = scene.add("Room", 3, 1);
  room["components"] = ordered::array();
  if (map.contains("room")) {
    const json& parts = map.at("room");
    if (!parts.is_array())
      top.at("room").fail("expected a list of parts");
    for (std::size_t i = 0; i < parts.size(); ++i) {
      scene.part(parts[i], top.at("room").at(i), 3, "Part");
    }
  }

  Poses poses;
  Placement cameraPlacement;
  if (map.contains("poses")) {
    const json& list = map.at("poses");
    if (!list.is_object())
      top.at("poses").fail("expected {name: {\"pos\": [...], \"rot\": [...]}}");
    for (const auto& [name, pose] : list.items()) {
      const Where w = top.at("poses").at(name);
      onlyKeys(pose, w, {"pos", "rot"});
      if (!pose.contains("pos") || !pose.contains("rot"))
        w.fail("a pose gives pos and rot");
      poses[name] = json{{"pos", vec3(pose.at("pos"), w.at("pos"))},
                         {"rot", vec3(pose.at("rot"), w.at("rot"))}};
    }
  }
  // The camera states see the room as placed; the objects' own clips keep its coordinates.
  Poses cameraPoses = poses;
  if (const auto mapPose = poses.find("map"); mapPose != poses.end()) {
    const Placement placement =
        Placement::bringing(mapPose->second, camera.pose().position, camera.pose().rotation);
    if (placement.moved) {
      scene.objects[0]["transform"] = ordered{{"position", fromVec3(placement.offset)},
                                              {"rotation", fromRotation(placement.turn)}};
      for (auto& [name, pose] : cameraPoses)
        pose = placement.pose(pose);
      cameraPoses["map"] = json{{"pos", fromVec3(camera.pose().position)},
                                {"rot", fromRotation(camera.pose().rotation)}};
    }
    cameraPlacement = placement;
  }
  const json clips = map.contains("clips") ? map.at("clips") : json::object();
  if (!clips.is_object())
    top.at("clips").fail("expected {name: clip}");
  for (const auto& [clipName, clip] : clips.items()) {
    output.files["Anim/" + mapName + "/" + clipName + ".json"] = clipText(
        expandClip(clip, top.at("clips").at(clipName), poses), top.at("clips").at(clipName));
  }

  ordered eventList = ordered::array();
  std::set<std::string> objectNames;
  const json events = map.contains("events") ? map.at("events") : json::array();
  if (!events.is_array())
    top.at("events").fail("expected a list of event objects");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const json& e = events[i];
    const Where w = top.at("events").at(i);
    onlyKeys(e, w,
             {"id", "name", "event", "view", "pos", "rot", "scale", "box", "boxCenter", "model",
              "parts", "anim", "rows"});
    const std::string name = textAt(e, "name", w, "");
    if (name.empty())
      w.at("name").fail("every event object has a name");
    if (!objectNames.insert(name).second)
      w.at("name").fail("two event objects named " + name);
    if (!e.contains("event"))
      w.at("event").fail("every event object names its event");
    const int eventNo = intAt(e, "event", w, 0);
    const int id = scene.idOf(e, w);
    ordered& object = scene.add(name, id, 1);
    SceneBuilder::transform(object, e, w);
    ordered components = ordered::array();
    if (e.contains("box")) {
      ordered box{{"type", "BoxCollider"}, {"size", vec3(e.at("box"), w.at("box"))}};
      if (e.contains("boxCenter"))
        box["center"] = vec3(e.at("boxCenter"), w.at("boxCenter"));
      components.push_back(box);
    }
    ordered sprite{{"type", "EventSpriteCommon"},
                   {"myEventNo", eventNo},
                   {"mapOrPerson", intAt(e, "view", w, 0)}};
    // The object's index in the scene's list, patched once its model has an id.
    const std::size_t objectIndex = scene.objects.size() - 1;
    ordered animation;
    if (e.contains("anim")) {
      const json& anim = e.at("anim");
      const Where wa = w.at("anim");
      if (!anim.is_object() || anim.empty())
        wa.fail("expected {state: clip}");
      ordered states = ordered::array();
      // "Default" first, then the Act states in number order, so the list reads in play order.
      std::vector<std::string> names;
      for (const auto& [state, clip] : anim.items())
        names.push_back(state);
      std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto rank = [](const std::string& s) {
          if (s == "Default")
            return -1;
          if (s.rfind("Act", 0) == 0 && s.size() > 3 &&
              s.find_first_not_of("0123456789", 3) == std::string::npos) {
            return std::stoi(s.substr(3));
          }
          return 1000;
        };
        return rank(a) < rank(b);
      });
      for (const std::string& state : names) {
        const json& clip = anim.at(state);
        std::string clipPath;
        if (clip.is_string()) {
          // A clip of the map's "clips", shared by several objects.
          if (!clips.contains(clip.get<std::string>())) {
            wa.at(state).fail("no clip " + clip.get<std::string>() + " in the map's clips");
          }
          clipPath = "Anim/" + mapName + "/" + clip.get<std::string>();
        } else {
          clipPath = "Anim/" + mapName + "/" + name + state;
          if (output.files.count(clipPath + ".json") > 0) {
            wa.at(state).fail(clipPath + " is also a clip of the map's clips");
          }
          output.files[clipPath + ".json"] =
              clipText(expandClip(clip, wa.at(state), poses), wa.at(state));
        }
        states.push_back(ordered{{"name", state}, {"clip", clipPath}});
      }
      animation = ordered{{"type", "Animation"}, {"states", states}};
    }
    if (e.contains("model")) {
      const int modelId = scene.part(e.at("model"), w.at("model"), id, "Model");
      sprite["modelObj"] = modelId;
    }
    components.push_back(sprite);
    if (!animation.is_null())
      components.push_back(animation);
    scene.objects[objectIndex]["components"] = components;
    scene.parts(e, w, id);
    eventList.push_back(id);
    if (e.contains("rows"))
      compileRows(eventNo, e.at("rows"), w.at("rows"), tables);
  }
  scene.objects[0]["components"] = ordered::array({ordered{{"type", "MapCommonBase"},
                                                           {"thisMapNo", mapNo},
                                                           {"dammyCameraObj", 2},
                                                           {"eventList", eventList}}});
  output.files["Scenes/" + mapName + "Scene.json"] =
      ordered{{"objects", scene.objects}}.dump(1) + "\n";

  if (map.contains("camera")) {
    const json& camera = map.at("camera");
    if (!camera.is_object())
      top.at("camera").fail("expected {state: clip}");
    for (const auto& [state, clip] : camera.items()) {
      if (std::find(output.cameraStates.begin(), output.cameraStates.end(), state) !=
          output.cameraStates.end()) {
        top.at("camera").at(state).fail("camera state given twice");
      }
      const Where w = top.at("camera").at(state);
      const json expanded = expandClip(clip, w, cameraPoses);
      output.files["Anim/Camera/" + state + ".json"] = clipText(
          clip.contains("duration") && cameraPlacement.moved ? cameraPlacement.cameraClip(expanded)
                                                             : expanded,
          w);
      output.cameraStates.push_back(state);
    }
  }

  if (map.contains("items")) {
    const json& items = map.at("items");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Where w = top.at("items").at(i);
      onlyKeys(items[i], w, {"id", "img", "use", "name", "en"});
      const int itemId = intAt(items[i], "id", w, 0);
      if (!tables.items.insert(itemId).second)
        w.at("id").fail("item given twice");
      tables.itemRows.push_back(std::to_string(itemId) + ',' +
                                std::to_string(intAt(items[i], "img", w, 0)) + ',' +
                                std::to_string(intAt(items[i], "use", w, 0)) + ',' +
                                cell(textAt(items[i], "name", w, ""), w.at("name")));
      if (tables.english) {
        const std::string english = textAt(items[i], "en", w, "");
        if (english.empty()) {
          w.at("en").fail("the item's name has no English");
        }
        tables.enItemRows.push_back(std::to_string(itemId) + ',' + lastCell(english, w.at("en")));
      }
    }
  }
  if (map.contains("hints")) {
    const json& hints = map.at("hints");
    if (!hints.is_object())
      top.at("hints").fail("expected {hint number: [[disp_no, line]...]}");
    for (const auto& [key, lines] : hints.items()) {
      const Where w = top.at("hints").at(key);
      int hintNo = 0;
      try {
        std::size_t used = 0;
        hintNo = std::stoi(key, &used);
        if (used != key.size())
          throw std::invalid_argument(key);
      } catch (const std::exception&) {
        w.fail("a hint is named by its number");
      }
      if (!tables.hints.insert(hintNo).second)
        w.fail("hint given twice");
      if (!lines.is_array() || lines.empty())
        w.fail("expected [[disp_no, line]...]");
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const json& line = lines[k];
        const std::size_t size = tables.english ? 3 : 2;
        if (!line.is_array() || line.size() != size || !line[0].is_number_integer() ||
            !std::all_of(line.begin() + 1, line.end(),
                         [](const json& t) { return t.is_string(); })) {
          w.at(k).fail(tables.english ? "expected [disp_no, line, English]"
                                      : "expected [disp_no, line]");
        }
        tables.hintRows.push_back(key + ',' + std::to_string(k + 1) + ',' +
                                  std::to_string(line[0].get<int>()) + ',' +
                                  cell(line[1].get<std::string>(), w.at(k)));
        if (tables.english) {
          tables.enHintRows.push_back(key + ',' + std::to_string(k + 1) + ',' +
                                      lastCell(line[2].get<std::string>(), w.at(k)));
        }
      }
    }
  }
  if (map.contains("puzzles")) {
    const json& puzzles = map.at("puzzles");
    if (!puzzles.is_object())
      top.at("puzzles").fail("expected {puzzle: answer}");
    for (const auto& [key, answer] : puzzles.items()) {
      const Where w = top.at("puzzles").at(key);
      if (!answer.is_string())
        w.fail("expected the answer's digits as a text");
      if (!tables.puzzles.insert(key).second)
        w.fail("puzzle given twice");
      tables.puzzleRows.push_back(cell(key, w) + ',' + cell(answer.get<std::string>(), w));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The tables: generated rows first, then the kept rows of what no map file declares.

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The first field of a table line as a number, or -1.
int leadingNumber(const std::string& line) {
  const std::size_t comma = line.find(',');
  try {
    std::size_t used = 0;
    const std::string field = line.substr(0, comma);
    const int value = std::stoi(field, &used);
    return used == field.size() ? value : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// A table with the generated rows merged in. The first field names what a row belongs to (the
// event, the hint, the item, the puzzle); the rows of one such are generated together and take
// the place of that one's old rows, so a table keeps its order (and the saved lists theirs)
// when a map moves into the form; what the table did not hold yet is added at its end, in map
// order. Old rows of what no map file declares stay as they are.
std::string mergeTable(const fs::path& resources, const std::string& name,
                       const std::vector<std::string>& generated) {
  const std::vector<std::string> old = lines(readFile(resources / "CsvFile" / (name + ".csv")));
  if (old.empty())
    throw Fault("CsvFile/" + name + ".csv: missing or without its header line");
  const auto owner = [](const std::string& line) { return line.substr(0, line.find(',')); };
  std::map<std::string, std::vector<std::string>> blocks;
  std::vector<std::string> order;
  for (const std::string& line : generated) {
    auto [block, added] = blocks.try_emplace(owner(line));
    if (added)
      order.push_back(owner(line));
    block->second.push_back(line);
  }
  std::set<std::string> written;
  std::string out = old[0] + "\n";
  const auto write = [&](const std::string& key) {
    if (!written.insert(key).second)
      return;
    for (const std::string& line : blocks.at(key))
      out += line + "\n";
  };
  for (std::size_t i = 1; i < old.size(); ++i) {
    if (old[i].empty())
      continue;
    if (blocks.count(owner(old[i])) > 0) {
      write(owner(old[i]));
    } else {
      out += old[i] + "\n";
    }
  }
  for (const std::string& key : order)
    write(key);
  return out;
}

// The game camera's pose in GameScene.json (position and Euler angles, each 0 when not given).
CameraPose gameCameraPose(const fs::path& file) {
  const Where where{"Scenes/GameScene.json", "GameCamera"};
  json scene;
  try {
    scene = json::parse(readFile(file));
  } catch (const json::parse_error& e) {
    where.fail(std::string("not JSON: ") + e.what());
  }
  if (scene.contains("objects") && scene.at("objects").is_array()) {
    for (const json& object : scene.at("objects")) {
      if (!object.is_object() || object.value("name", "") != "GameCamera")
        continue;
      const json t = object.value("transform", json::object());
      CameraPose pose;
      if (t.contains("position"))
        pose.position = toVec3(vec3(t.at("position"), where.at("transform.position")));
      if (t.contains("rotation"))
        pose.rotation =
            engine::Quat::fromEuler(toVec3(vec3(t.at("rotation"), where.at("transform.rotation"))));
      return pose;
    }
  }
  where.fail("no object GameCamera");
}

// The game camera's state list in GameScene.json, rewritten in place.
std::string withCameraStates(const std::string& scene, const std::vector<std::string>& states) {
  const std::size_t camera = scene.find("\"name\": \"GameCamera\"");
  if (camera == std::string::npos)
    throw Fault("Scenes/GameScene.json: no object GameCamera");
  const std::size_t animation = scene.find("\"type\": \"Animation\"", camera);
  const std::size_t open = scene.find("\"states\": [", animation);
  const std::size_t close = open == std::string::npos ? open : scene.find(']', open);
  if (animation == std::string::npos || open == std::string::npos || close == std::string::npos) {
    throw Fault("Scenes/GameScene.json: GameCamera: no Animation with a list of states");
  }
  const std::size_t listStart = open + std::string("\"states\": [").size();
  const std::string old = scene.substr(listStart, close - listStart);
  // Indentation of the closing bracket's line, for the entries one step deeper.
  const std::size_t lineStart = scene.rfind('\n', close);
  const std::string indent = scene.substr(lineStart + 1, close - lineStart - 1);
  // Every state keeps its place in the list; a state the list lacks is added at its end.
  const auto entry = [](const std::string& state) {
    return "{\"name\": \"" + state + "\", \"clip\": \"Anim/Camera/" + state + "\"}";
  };
  std::vector<std::string> entries;
  std::set<std::string> listed;
  std::size_t at = 0;
  while ((at = old.find("{\"name\": \"", at)) != std::string::npos) {
    const std::size_t nameStart = at + std::string("{\"name\": \"").size();
    const std::size_t nameEnd = old.find('"', nameStart);
    const std::size_t end = old.find('}', nameEnd);
    const std::string name = old.substr(nameStart, nameEnd - nameStart);
    const bool generated = std::find(states.begin(), states.end(), name) != states.end();
    entries.push_back(generated ? entry(name) : old.substr(at, end - at + 1));
    listed.insert(name);
    at = end;
  }
  for (const std::string& state : states) {
    if (listed.count(state) == 0)
      entries.push_back(entry(state));
  }
  std::string list = "\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list += indent + " " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  list += indent;
  return scene.substr(0, listStart) + list + scene.substr(close);
}

}  // namespace

int main(int argc, char** argv) {
  bool verify = false;
  fs::path resources = "resources";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verify") {
      verify = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: gen_maps [--verify] [RESOURCES_DIR]\n");
      return 2;
    } else {
      resources = arg;
    }
  }
  try {
    std::vector<std::pair<int, fs::path>> files;
    const fs::path mapsDir = resources / "Maps";
    if (fs::is_directory(mapsDir)) {
      for (const auto& entry : fs::directory_iterator(mapsDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Map", 0) != 0 || entry.path().extension() != ".json")
          continue;
        const int number = leadingNumber(name.substr(3, name.size() - 8) + ",");
        if (number < 0)
          continue;
        files.emplace_back(number, entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    Output output;
    Tables tables;
    tables.english = fs::is_directory(resources / "CsvFile" / "en");
    GameCamera camera(resources / "Scenes" / "GameScene.json");
    for (const auto& [number, path] : files)
      compileMap(path, camera, output, tables);

    output.files["CsvFile/EventList.csv"] = mergeTable(resources, "EventList", tables.eventRows);
    output.files["CsvFile/SpeakList.csv"] = mergeTable(resources, "SpeakList", tables.speakRows);
    output.files["CsvFile/HintList.csv"] = mergeTable(resources, "HintList", tables.hintRows);
    output.files["CsvFile/ItemList.csv"] = mergeTable(resources, "ItemList", tables.itemRows);
    output.files["CsvFile/PuzzleList.csv"] = mergeTable(resources, "PuzzleList", tables.puzzleRows);
    if (tables.english) {
      output.files["CsvFile/en/SpeakList.csv"] =
          mergeTable(resources, "en/SpeakList", tables.enSpeakRows);
      output.files["CsvFile/en/HintList.csv"] =
          mergeTable(resources, "en/HintList", tables.enHintRows);
      output.files["CsvFile/en/ItemList.csv"] =
          mergeTable(resources, "en/ItemList", tables.enItemRows);
    }
    output.files["Scenes/GameScene.json"] =
        withCameraStates(readFile(resources / "Scenes" / "GameScene.json"), output.cameraStates);

    int differing = 0;
    for (const auto& [path, bytes] : output.files) {
      const fs::path target = resources / path;
      const bool same = fs::exists(target) && readFile(target) == bytes;
      if (same)
        continue;
      if (verify) {
        std::fprintf(stderr, "%s: differs from what the map files give\n", path.c_str());
        ++differing;
        continue;
      }
      fs::create_directories(target.parent_path());
      std::ofstream out(target, std::ios::binary);
      out << bytes;
      if (!out)
        throw Fault(path + ": cannot be written");
      std::printf("wrote %s\n", path.c_str());
    }
    // A clip left behind in the folder of a map written in the form (an object renamed, a
    // state dropped) would still load and mislead: it goes too.
    for (const auto& [number, path] : files) {
      const fs::path folder = resources / "Anim" / ("Map" + std::to_string(number));
      if (!fs::is_directory(folder))
        continue;
      std::vector<fs::path> stale;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string relative =
            "Anim/Map" + std::to_string(number) + "/" + entry.path().filename().string();
        if (output.files.count(relative) == 0)
          stale.push_back(entry.path());
      }
      std::sort(stale.begin(), stale.end());
      for (const fs::path& file : stale) {
        const std::string relative = fs::relative(file, resources).generic_string();
        if (verify) {
          std::fprintf(stderr, "%s: not given by the map files\n", relative.c_str());
          ++differing;
        } else {
          fs::remove(file);
          std::printf("removed %s\n", relative.c_str());
        }
      }
    }
    return differing == 0 ? 0 : 1;
  } catch (const Fault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_maps: %s\n", e.what());
    return 1;
  }
}
