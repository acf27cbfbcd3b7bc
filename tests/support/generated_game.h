#pragma once

// A generated game for the solver's benchmark and tests: the shipped content's scenes, sounds
// and sprites with tables and maps of its own. On every map a chain of twelve things to look
// at (each tap shows the next), then a key that opens the map's door to the next map (the key
// is a save point), and a sign that speaks; the last map's door clears the game. The back
// button leads through the game's own back-target tree, so every map already visited can be
// walked to again.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace generatedgame {

constexpr int kEvents = 15;
constexpr const char* kRowTail = ",0,0,0,memo\n";

inline int eventOf(int map, int j) {
  return 1000 + map * 20 + j;
}

// One event table row: kind, argument, after-state, change list, flags.
inline std::string row(int event, int state, int kind, int id, bool first, int after,
                       const std::string& changeEvents = "0", const std::string& changeStates = "0",
                       bool save = false, bool clear = false) {
  auto flag = [](bool b) { return b ? "True" : "False"; };
  const bool change = changeEvents != "0";
  return std::to_string(event) + "," + std::to_string(state) + "," + std::to_string(kind) + "," +
         std::to_string(id) + ",0,0.0,0.0,0,0,True,False," + flag(after >= 0) + "," +
         std::to_string(after < 0 ? 0 : after) + "," + flag(change) + "," + changeEvents + "," +
         changeStates + ",False,False," + flag(first) + "," + flag(save) + "," + flag(clear) +
         kRowTail;
}

/// Writes the game of `maps` maps (1 to 16) into `dir`, over a copy of `resources`.
inline void write(const std::filesystem::path& dir, const std::string& resources, int maps) {
  namespace fs = std::filesystem;
  fs::remove_all(dir);
  fs::copy(resources, dir, fs::copy_options::recursive);
  std::string events =
      "eventNo,eventCount,eventStatus,idNo,id2No,posx,posy,actionNo,layerNo,dispFlag,"
      "actionEventFlag,afterFlag,afterCountNo,changeFlag,changeEventArray,changeCountArray,"
      "changeActionFlag,nextEventFlag,saveFlag,saveRunFlag,clearEventFlag,onSe,noSe,hintNo,"
      "memo\n";
  std::string items = "itemId,imgNo,useNo,name\n";
  std::string speak = "event_no,id_no,count_no,color_no,back_img_no,sentence\n";
  for (int map = 1; map <= maps; ++map) {
    const int door = eventOf(map, 0);
    events += row(door, 0, 4, map, true, 1);
    events += map < maps ? row(door, 1, 2, map + 1, false, -1)
                         : row(door, 1, 1, 0, false, -1, "0", "0", false, true);
    for (int j = 1; j <= 12; ++j) {
      const int e = eventOf(map, j);
      events += row(e, 0, 0, 0, j != 1, -1);
      events += row(e, 1, 1, 0, j == 1, 2, std::to_string(eventOf(map, j + 1)), "1");
      events += row(e, 2, 0, 0, false, -1);
    }
    const int key = eventOf(map, 13);
    events += row(key, 0, 0, 0, true, -1);
    events += row(key, 1, 3, map, false, 2, "0", "0", true);
    events += row(key, 2, 0, 0, false, -1);
    const int sign = eventOf(map, 14);
    events += row(sign, 0, 10, 1, true, -1);
    speak += std::to_string(sign) + ",1,1,0,0,A sign on map " + std::to_string(map) + ".\n";
    items +=
        std::to_string(map) + ",1," + std::to_string(map) + ",key " + std::to_string(map) + "\n";

    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json list = nlohmann::json::array();
    for (int j = 0; j < kEvents; ++j) {
      list.push_back(10 + j);
    }
    objects.push_back({{"id", 1},
                       {"name", "Map" + std::to_string(map)},
                       {"components",
                        {{{"type", "MapCommonBase"},
                          {"thisMapNo", map},
                          {"dammyCameraObj", 2},
                          {"eventList", list}}}}});
    objects.push_back({{"id", 2},
                       {"name", "DammyCamera"},
                       {"parent", 1},
                       {"transform", {{"position", {0, 1, -10}}}},
                       {"components", {{{"type", "Camera"}}}}});
    for (int j = 0; j < kEvents; ++j) {
      const float x = -2.0f + 2.0f * static_cast<float>(j % 3);
      const float y = -1.0f + 1.2f * static_cast<float>(j / 3);
      objects.push_back({{"id", 10 + j},
                         {"name", "E" + std::to_string(j)},
                         {"parent", 1},
                         {"transform", {{"position", {x, y, 0}}}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"size", {0.8, 0.8, 0.8}}},
                           {{"type", "EventSpriteCommon"},
                            {"myEventNo", eventOf(map, j)},
                            {"mapOrPerson", 0}}}}});
    }
    std::ofstream(dir / "Scenes" / ("Map" + std::to_string(map) + "Scene.json"))
        << nlohmann::json{{"objects", objects}}.dump(1);
  }
  std::ofstream(dir / "CsvFile" / "EventList.csv") << events;
  std::ofstream(dir / "CsvFile" / "ItemList.csv") << items;
  std::ofstream(dir / "CsvFile" / "SpeakList.csv") << speak;
}

}  // namespace generatedgame
