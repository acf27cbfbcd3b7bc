/*
 * Joins what the game's code tables say about events with what the content holds, and reports per
 * map what is staged and what is missing. `reserved` builds one `EventInfo` for each event number
 * from the tables alone; `skeletonReport` then completes each from the event table and the
 * `ContentIndex`, and files it under the maps it names, or under `anyMap` when it names none.
 * Missing content is collected on the way as plain lines in one shared `gaps` array.
 * `skeletonText` works from the finished JSON alone, so a key renamed in `skeletonReport` must be
 * renamed there too.
 */
#include "apps/authoring/skeleton.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "apps/authoring/content_index.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/core/defines_common.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"

namespace authoring {

namespace {

using game::ActionOp;

/// The map a camera state names ("M6GAct3" names map 6), or 0.
int mapOfCameraState(const std::string& name) {
  // Static, so the expression is compiled once. `regex_match` needs the whole name to fit:
  // "Default" or "M6GAct3b" gives 0. The letter after the map number is checked but not told
  // apart.
  static const std::regex pattern("M([0-9]+)[GENR]Act[0-9]+");
  std::smatch match;
  if (std::regex_match(name, match, pattern)) {
    // The group holds at least one digit, so there is always a number to read. Callers test the
    // result as a condition, so 0 must go on meaning "no map".
    return std::stoi(match[1]);
  }
  return 0;
}

// The stream's default format drops trailing zeros: 2.0 reads "2" and 0.5 reads "0.5", where
// `std::to_string` would give "2.000000".
std::string number(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

/// One step as a content author reads it; camera and own states, sounds and music collected.
std::string describeStep(const game::ActionStep& step, nlohmann::json& camera, nlohmann::json& own,
                         nlohmann::json& sounds) {
  // The arrays are appended to and never cleared here, so a caller that passes the same three for
  // each step of an entry gets its names and paths in step order. What is pushed is what
  // `skeletonReport` later looks up in the content; the returned text is only for reading.
  switch (step.op) {
    case ActionOp::Camera:
      camera.push_back(step.name);
      return std::string("camera ") + step.name;
    case ActionOp::Own:
      own.push_back(step.name);
      return std::string("own ") + step.name + " (its animation ends the action)";
    case ActionOp::OwnAfterDefault:
      // Both states are pushed, so both are looked for on the event's objects: a step named Act1
      // adds "Default" and then "Act1".
      own.push_back("Default");
      own.push_back(step.name);
      return std::string("own Default then ") + step.name + " (its animation ends the action)";
    case ActionOp::Wait:
      return "wait " + number(step.seconds) + " s, then advance and end";
    case ActionOp::EndNow:
      return "advance and end now";
    // Adds to the camera states and to the sounds alike. The sound's number stands in the path
    // lookup and again in the text, so the two must be changed together.
    case ActionOp::FadedCamera:
      camera.push_back(step.name);
      sounds.push_back(game::MyAudioPlayManager::eventSoundPath(3));
      return std::string("sound 3, fade 6, camera ") + step.name + ", wait 2.1 s";
    case ActionOp::SplitEnd:
      return "advance after 0.5 s, end after 1 s";
    case ActionOp::LeaveView:
      return "back to the map view";
    case ActionOp::Fade:
      return "fade " + std::to_string(step.a);
    case ActionOp::StopSe:
      return "stop the event sound";
    case ActionOp::PlaySe2:
      sounds.push_back(game::MyAudioPlayManager::eventSoundPath(step.a));
      return "event sound " + std::to_string(step.a) + " on the effect channel";
    case ActionOp::PlayBgm:
      sounds.push_back(game::MyAudioPlayManager::musicPath(step.a));
      return "music " + std::to_string(step.a);
    case ActionOp::StopBgm:
      return "stop the music";
    // Unlike `PlayBgm`, this adds no path to `sounds`, so no sound is looked up for it.
    case ActionOp::SetNowBgm:
      return "record music " + std::to_string(step.a);
    case ActionOp::StoreClearFlag:
      return "clearFlag 1, written to storage";
    case ActionOp::SetTrueFlag:
      return "trueFlag 1 (stored at the next save point)";
    case ActionOp::ItemTest110:
      return "item test: useNo 2 plays own Default then Act1 and keeps it; useNo 11 is used up "
             "and ends now; else ends without progress";
    // The fields are not in reading order: `c` is the item, `a` the event, `b` and `d` the ends of
    // the state range. With a=12, b=3, c=7, d=5 the text is "erase item 7 unless event 12 is in
    // states 3 to 5".
    case ActionOp::EraseItemUnless:
      return "erase item " + std::to_string(step.c) + " unless event " + std::to_string(step.a) +
             " is in states " + std::to_string(step.b) + " to " + std::to_string(step.d);
    // Here too `c` holds the main number, the view, while `a` and `b` are the camera pair.
    case ActionOp::OpenPersonView:
      return "open person view " + std::to_string(step.c) + " with the camera pair " +
             std::to_string(step.a) + "/" + std::to_string(step.b);
    case ActionOp::RunEventIfCleared:
      return "run event " + std::to_string(step.a) + " when clearFlag is 1";
  }
  // Reached only by an op that has no case above. With no default label in the switch, a compiler
  // can warn when a new op is left out.
  return "?";
}

// `kEveryState` as `last` marks an open end and is tested first, so its number never shows in the
// text. 0 with an open end gives "every state", 3 with an open end "states from 3", 4 and 4 "4", 2
// and 5 "2-5".
std::string statesText(int first, int last) {
  if (last == game::kEveryState) {
    return first == 0 ? "every state" : "states from " + std::to_string(first);
  }
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// What is known of one event number. `reserved` fills it from the tables, then `skeletonReport`
// adds the `content` verdicts to `entries` and `returns` in place.
struct EventInfo {
  // Maps named by the event's camera states or by a sequence puzzle it rewards, not those its
  // objects stand on. Empty puts the event under `anyMap`.
  std::set<int> maps;
  std::vector<std::string> roles;
  // Set to an array from the start, so an event without entries is written as an empty list and
  // not as null; the same goes for `returns`.
  nlohmann::json entries = nlohmann::json::array();
  nlohmann::json returns = nlohmann::json::array();
};

// Looking up `events[eventNo]` creates the event, so one that is only mentioned by a puzzle or by
// another event's step still gets into the report. A role already listed is dropped: an entry that
// plays music and also records it shows "music" once. Roles keep the order in which they were
// first added.
void addRole(std::map<int, EventInfo>& events, int eventNo, std::string role) {
  auto& roles = events[eventNo].roles;
  if (std::find(roles.begin(), roles.end(), role) == roles.end()) {
    roles.push_back(std::move(role));
  }
}

// Event 12 with 3 and 3 gives "event 12 in state 3"; with 3 and 5 and `in` false it gives "event
// 12 not in states 3-5".
std::string conditionText(int eventNo, int first, int last, bool in) {
  return "event " + std::to_string(eventNo) + (in ? " in " : " not in ") + "state" +
         (first == last ? " " + std::to_string(first)
                        : "s " + std::to_string(first) + "-" + std::to_string(last));
}

/// Everything the code reserves, by event.
std::map<int, EventInfo> reserved() {
  // An ordered map, so events are later judged and listed by rising number.
  std::map<int, EventInfo> events;
  for (const game::ActionEntry& entry : game::actionScript()) {
    // One script entry can cover a range of events, both ends included. Each event gets its own
    // copy with fresh arrays, because the verdict added later depends on that event's rows and
    // objects.
    for (int e = entry.firstEvent; e <= entry.lastEvent; ++e) {
      nlohmann::json camera = nlohmann::json::array();
      nlohmann::json own = nlohmann::json::array();
      nlohmann::json sounds = nlohmann::json::array();
      std::string plays;
      for (int i = 0; i < entry.stepCount; ++i) {
        const game::ActionStep& step = entry.steps[i];
        // `describeStep` also fills the three arrays, so it has to run exactly once per step, and
        // the whole loop must end before the arrays are read below.
        plays += (plays.empty() ? "" : "; ") + describeStep(step, camera, own, sounds);
        switch (step.op) {
          case ActionOp::StoreClearFlag:
            addRole(events, e, "clearing: clearFlag stored, the ending follows");
            break;
          case ActionOp::SetTrueFlag:
            addRole(events, e, "true ending: sets trueFlag");
            break;
          // Both sides get a role: the event that runs the other, and the one that is run, which
          // may have no script entry of its own.
          case ActionOp::RunEventIfCleared:
            addRole(events, e, "runs event " + std::to_string(step.a) + " once cleared");
            addRole(events, step.a,
                    "run by event " + std::to_string(e) + " when the game has been cleared");
            break;
          case ActionOp::OpenPersonView:
            addRole(events, e, "opens person view " + std::to_string(step.c));
            break;
          case ActionOp::ItemTest110:
            addRole(events, e, "item test (useNo 2 kept, useNo 11 used up)");
            break;
          case ActionOp::EraseItemUnless:
            addRole(events, e, "erases item " + std::to_string(step.c));
            break;
          case ActionOp::PlayBgm:
          case ActionOp::StopBgm:
          case ActionOp::SetNowBgm:
            addRole(events, e, "music");
            break;
          case ActionOp::PlaySe2:
          case ActionOp::StopSe:
            addRole(events, e, "sound");
            break;
          default:
            break;
        }
      }
      for (const auto& name : camera) {
        // 0 is false here, so a camera state whose name gives no map adds nothing.
        if (const int map = mapOfCameraState(name.get<std::string>())) {
          events[e].maps.insert(map);
        }
      }
      // `states` is the text for the reader; `first` and `last` are the same range as numbers for
      // `inEntry`, and are erased once the entry has been judged.
      events[e].entries.push_back({{"states", statesText(entry.firstState, entry.lastState)},
                                   {"first", entry.firstState},
                                   {"last", entry.lastState},
                                   {"plays", plays},
                                   {"camera", camera},
                                   {"own", own},
                                   {"sounds", sounds}});
    }
  }
  for (const game::CameraReturn& row : game::cameraReturns()) {
    nlohmann::json states = nlohmann::json::array();
    for (int s : row.states) {
      // Negative numbers are not states and are left out: 2, 5, -1 becomes [2, 5].
      if (s >= 0) {
        states.push_back(s);
      }
    }
    nlohmann::json line = {{"states", states}, {"camera", row.animation}};
    std::string role = std::string("person view, returns with ") + row.animation;
    // The count, not the event number, tells whether the view is nested; 0 is a valid count, so
    // the test is for negative values.
    if (row.nextEventCount >= 0) {
      line["enclosing"] = {row.nextEventNo, row.nextEventCount};
      role += ", nested in the view of " + std::to_string(row.nextEventNo) + "/" +
              std::to_string(row.nextEventCount);
    }
    if (row.holdSeconds > 0.0f) {
      line["holdSeconds"] = row.holdSeconds;
      role += ", taps refused for " + number(row.holdSeconds) + " s";
    }
    events[row.eventNo].returns.push_back(line);
    addRole(events, row.eventNo, role);
    if (const int map = mapOfCameraState(row.animation)) {
      events[row.eventNo].maps.insert(map);
    }
  }
  for (const game::PersonBack& back : game::personBacks()) {
    addRole(events, back.eventNo,
            "back from its view " + std::to_string(back.eventCount) + " leads to person view " +
                std::to_string(back.personNo));
  }
  for (const game::SwitchPuzzle& p : game::kSwitchPuzzles) {
    const std::string name = "switch puzzle " + std::to_string(p.puzzleEventNo) + " (" +
                             std::to_string(p.answerLength) + " digits)";
    addRole(events, p.puzzleEventNo, "switch at place 1 of " + name);
    // Event number 0 means that the puzzle has no extra condition.
    if (p.conditionEventNo != 0) {
      addRole(events, p.conditionEventNo,
              "extra condition of " + name + ": " +
                  conditionText(p.conditionEventNo, p.conditionFirstState, p.conditionLastState,
                                p.conditionInStates));
    }
    addRole(events, p.rewardEventNo, "reward of " + name);
  }
  for (const game::SequencePuzzle& p : game::kSequencePuzzles) {
    const std::string name = "the sequence of map " + std::to_string(p.mapNo) + " (last " +
                             std::to_string(p.bufferLength) + " digits)";
    if (p.conditionEventNo != 0) {
      addRole(events, p.conditionEventNo,
              "extra condition of " + name + ": " +
                  conditionText(p.conditionEventNo, p.conditionFirstState, p.conditionLastState,
                                p.conditionInStates));
    }
    addRole(events, p.rewardEventNo, "reward of " + name);
    // The puzzle's row names its map, so the reward event is filed there even when none of its
    // camera states does. The condition event gets only a role, no map.
    events[p.rewardEventNo].maps.insert(p.mapNo);
  }
  // These two exceptions are single constants outside the tables walked above, so they are added
  // by hand to show that their event numbers are taken.
  addRole(events, game::kActWithoutDefault.eventNo,
          "in state " + std::to_string(game::kActWithoutDefault.eventCount) +
              " its Act state plays without Default");
  addRole(events, game::kHiddenWithoutTrueFlag.eventNo,
          "a change list into state " + std::to_string(game::kHiddenWithoutTrueFlag.eventCount) +
              " hides it while trueFlag is 0 (true ending)");
  return events;
}

// Both ends are included. An open-ended entry needs no case of its own as long as `kEveryState`
// compares no lower than any real state number.
bool inEntry(const nlohmann::json& entry, int state) {
  return state >= entry["first"].get<int>() && state <= entry["last"].get<int>();
}

}  // namespace

nlohmann::json skeletonReport(ContentIndex& index) {
  std::map<int, EventInfo> events = reserved();
  game::MyAppCommon* root = index.session().root();
  // Without a root there is no table, and the report is still built: no event has rows, so every
  // entry reads "not in the event table" and every return "no row opens it".
  game::EscapeEventDataManager* table = root ? root->escapeEventDataManager() : nullptr;
  nlohmann::json gaps = nlohmann::json::array();
  auto gap = [&gaps](const std::string& where, const std::string& what) {
    gaps.push_back(where + ": " + what);
  };

  // Changes `info` as it goes, erasing the `first` and `last` that `inEntry` reads, so it must run
  // only once per event. The caller keeps the result and copies it to each map.
  auto eventJson = [&](int eventNo, EventInfo& info) {
    nlohmann::json rows = nlohmann::json::array();
    // If two rows share a state, the flag of the later one counts here, while `rows` lists both.
    std::map<int, bool> staged;  // state -> actionEventFlag
    std::set<int> opensView;  // states whose rows open a person view
    if (table != nullptr) {
      for (const auto& row : table->event_list) {
        if (row->eventNo == eventNo) {
          rows.push_back(row->eventCount);
          staged[row->eventCount] = row->actionEventFlag;
          if (row->eventStatus == game::DefinesCommon::MAIN_EVENT_MOVEPERSON) {
            opensView.insert(row->eventCount);
          }
        }
      }
    }
    nlohmann::json objects = nlohmann::json::array();
    // A set, so several objects on one wrong map give one gap for each camera state and not one
    // for each object.
    std::set<int> objectMaps;
    std::vector<const IndexedObject*> carriers = index.objectsOf(eventNo);
    for (const IndexedObject* object : carriers) {
      objects.push_back(
          {{"map", object->map}, {"path", object->path}, {"mapOrPerson", object->mapOrPerson}});
      objectMaps.insert(object->map);
    }
    const std::string label = "event " + std::to_string(eventNo);
    // Sorts the entry's states by their rows. No row at all is only noted in `content`; rows that
    // all lack the flag make a gap; one flagged row is enough to have the camera states, own
    // states and sounds checked.
    for (auto& entry : info.entries) {
      std::vector<int> stagedStates;
      std::vector<int> otherStates;
      for (const auto& [state, flag] : staged) {
        if (inEntry(entry, state)) {
          (flag ? stagedStates : otherStates).push_back(state);
        }
      }
      std::string content;
      const std::string where = label + " state " + entry["states"].get<std::string>();
      if (stagedStates.empty() && otherStates.empty()) {
        content = "not in the event table";
      } else if (stagedStates.empty()) {
        content = "rows without actionEventFlag: the number carries another meaning";
        gap(where, "the event table has its rows without actionEventFlag, so the script's entry (" +
                       entry["plays"].get<std::string>() + ") never runs");
      } else {
        std::vector<std::string> missing;
        for (const auto& name : entry["camera"]) {
          const std::string state = name.get<std::string>();
          const IndexedState* found = index.cameraState(state);
          if (found == nullptr || !found->loads) {
            missing.push_back("camera state " + state + (found ? " (its clip does not load)" : ""));
          }
          const int map = mapOfCameraState(state);
          // A wrong map goes straight to the gaps and not into `missing`, so such an entry can
          // still read "staged". Example: camera state M6GAct3 while the event's object is on map
          // 4.
          for (int objectMap : objectMaps) {
            if (map != 0 && objectMap != map) {
              gap(where, "camera state " + state + " is for map " + std::to_string(map) +
                             ", but the event's object is on map " + std::to_string(objectMap));
            }
          }
        }
        for (const auto& name : entry["own"]) {
          const std::string state = name.get<std::string>();
          if (carriers.empty()) {
            missing.push_back("an object carrying the event");
            // With no object to look on, each further own state would only add the same line
            // again.
            break;
          }
          // Every object carrying the event must have the state: if one of two lacks it, that one
          // is listed by its path.
          for (const IndexedObject* object : carriers) {
            const IndexedState* found = object->state(state);
            if (found == nullptr || !found->loads) {
              missing.push_back("own state " + state + " on " + object->path);
            } else if (state != "Default") {
              // An own state's animation is what ends the action, so at least one of its calls has
              // to be an end operation. "Default" is exempt, since it only leads into the state
              // that follows.
              const bool ends =
                  std::any_of(found->calls.begin(), found->calls.end(),
                              [](auto& call) { return game::isEndOperation(call.first); });
              if (!ends) {
                missing.push_back("an end operation in own state " + state + " on " + object->path);
              }
            }
          }
        }
        for (const auto& path : entry["sounds"]) {
          // An empty path counts as missing without asking the index.
          if (path.get<std::string>().empty() || !index.soundExists(path.get<std::string>())) {
            missing.push_back("the sound " + path.get<std::string>());
          }
        }
        if (carriers.empty()) {
          missing.push_back("an object carrying the event in a map scene");
        }
        // The entry is still judged as staged; the unflagged states are only named in a gap. For
        // an entry 2-5 with flagged rows 2 and 3 and an unflagged row 4, the gap names 4, and 5,
        // which has no row, is not mentioned.
        if (!otherStates.empty()) {
          std::string list;
          for (int s : otherStates) {
            list += (list.empty() ? "" : ", ") + std::to_string(s);
          }
          gap(where, "states " + list + " have rows without actionEventFlag");
        }
        if (missing.empty()) {
          content = "staged";
        } else {
          content = "staged, but missing: ";
          for (std::size_t i = 0; i < missing.size(); ++i) {
            content += (i ? "; " : "") + missing[i];
            // Each missing item goes into the entry's own text and, with the event and states in
            // front, into the gaps, so both lists say the same.
            gap(where, "missing " + missing[i]);
          }
        }
      }
      entry["content"] = content;
      // The numeric range has served `inEntry` and is not part of the report; `states` keeps it in
      // words.
      entry.erase("first");
      entry.erase("last");
    }
    for (auto& line : info.returns) {
      const std::string state = line["camera"].get<std::string>();
      const IndexedState* found = index.cameraState(state);
      bool opened = false;
      for (const auto& s : line["states"]) {
        // One listed state whose row opens a person view is enough.
        opened = opened || opensView.count(s.get<int>()) != 0;
      }
      line["content"] = !opened                 ? "no row opens it"
                        : found && found->loads ? "on the game camera"
                                                : "missing on the game camera";
      // A missing camera state is a gap only if some row opens the view. Otherwise the return is
      // never needed, and the line says "no row opens it" whether or not the state exists.
      if (opened && !(found && found->loads)) {
        gap(label, "missing camera state " + state + " (its person view's return)");
      }
    }
    nlohmann::json maps(info.maps);
    return nlohmann::json{
        {"event", eventNo},        {"maps", maps},
        {"roles", info.roles},     {"entries", info.entries},
        {"returns", info.returns}, {"content", {{"rows", rows}, {"objects", objects}}}};
  };

  nlohmann::json maps = nlohmann::json::array();
  std::map<int, nlohmann::json> byMap;
  nlohmann::json anyMap = nlohmann::json::array();
  // `info` is taken by non-const reference because `eventJson` writes its verdicts into it.
  for (auto& [eventNo, info] : events) {
    nlohmann::json e = eventJson(eventNo, info);
    if (info.maps.empty()) {
      anyMap.push_back(std::move(e));
      continue;
    }
    for (int map : info.maps) {
      // A new `byMap` entry is null, and `push_back` turns it into an array. `e` is copied, not
      // moved, as further maps may need it too.
      byMap[map].push_back(e);
    }
    if (info.maps.size() > 1) {
      gap("event " + std::to_string(eventNo), "its camera states name several maps");
    }
  }
  // Walks the game's map numbers and not the keys of `byMap`, so a map without events still gets
  // its entry, with an empty event list.
  for (int map = 1; map <= game::kMapCount; ++map) {
    // A map without a row in `mapSkies` keeps these: ambient 1 and no field name.
    float ambient = 1.0f;
    std::string field;
    for (const game::MapSky& sky : game::mapSkies()) {
      if (sky.mapNo == map) {
        ambient = sky.ambient;
        field = sky.field;
      }
    }
    // Stays null for a map without a back target; `skeletonText` prints that as "none".
    nlohmann::json back = nlohmann::json();
    for (const game::BackTarget& row : game::backTargets()) {
      if (row.mapNo == map) {
        back = row.backMapNo;
      }
    }
    // The last map leads back to itself, whatever `backTargets` says of it.
    if (map == game::kMapCount) {
      back = game::kMapCount;
    }
    const bool scene = std::find(index.maps.begin(), index.maps.end(), map) != index.maps.end();
    // Asks `count` first, because `[]` on a missing map number would add an empty sky to the
    // index.
    const std::string sky = index.skies.count(map) ? index.skies[map] : std::string();
    // Null tells `skeletonText` to leave the sequence out of the map's heading.
    nlohmann::json sequence = nlohmann::json();
    if (const game::SequencePuzzle* p = game::findSequencePuzzle(map)) {
      sequence = {{"length", p->bufferLength}, {"reward", p->rewardEventNo}};
    }
    maps.push_back({{"map", map},
                    {"scene", scene},
                    {"skyField", field},
                    {"sky", sky.empty() ? nlohmann::json() : nlohmann::json(sky)},
                    {"ambient", ambient},
                    {"back", back},
                    {"sequence", sequence},
                    {"events", byMap.count(map) ? byMap[map] : nlohmann::json::array()}});
    // Only a map that has a scene is expected to have a sky; one without a scene shows "unset" and
    // makes no gap.
    if (scene && sky.empty()) {
      gap("map " + std::to_string(map), "GameScene sets no sky material in " + field);
    }
  }
  return {{"maps", maps}, {"anyMap", anyMap}, {"gaps", gaps}};
}

std::string skeletonText(const nlohmann::json& report) {
  std::ostringstream out;
  // Shared by the maps and the "any map" list, so an event reads the same in both. An event filed
  // under two maps is printed in full under each.
  auto eventLines = [&out](const nlohmann::json& e) {
    std::string rows;
    for (const auto& r : e["content"]["rows"]) {
      rows += (rows.empty() ? "" : ",") + std::to_string(r.get<int>());
    }
    std::string objects;
    for (const auto& o : e["content"]["objects"]) {
      objects += (objects.empty() ? "" : ", ") + o["path"].get<std::string>() + " (map " +
                 std::to_string(o["map"].get<int>()) + ")";
    }
    out << "  event " << e["event"].get<int>() << "   rows: " << (rows.empty() ? "none" : rows)
        << "   objects: " << (objects.empty() ? "none" : objects) << "\n";
    for (const auto& role : e["roles"]) {
      out << "      role: " << role.get<std::string>() << "\n";
    }
    for (const auto& entry : e["entries"]) {
      out << "      " << entry["states"].get<std::string>() << ": "
          << entry["plays"].get<std::string>() << "\n"
          << "          -> " << entry["content"].get<std::string>() << "\n";
    }
    for (const auto& line : e["returns"]) {
      out << "      back: " << line["camera"].get<std::string>() << " -> "
          << line["content"].get<std::string>() << "\n";
    }
  };
  // A map with nothing set reads like "Map 3 (no scene; sky  = unset, ambient 1; back to none)".
  // The nullable values `sky`, `back` and `sequence` are tested before they are read, since `get`
  // on a null would throw.
  for (const auto& map : report["maps"]) {
    out << "Map " << map["map"].get<int>() << " (" << (map["scene"].get<bool>() ? "" : "no ")
        << "scene; sky " << map["skyField"].get<std::string>() << " = "
        << (map["sky"].is_null() ? std::string("unset") : map["sky"].get<std::string>())
        << ", ambient " << map["ambient"].get<float>() << "; back to "
        << (map["back"].is_null() ? std::string("none") : std::to_string(map["back"].get<int>()));
    if (!map["sequence"].is_null()) {
      out << "; sequence of " << map["sequence"]["length"].get<int>() << " digits, reward event "
          << map["sequence"]["reward"].get<int>();
    }
    out << ")\n";
    for (const auto& e : map["events"]) {
      eventLines(e);
    }
    out << "\n";
  }
  out << "On any map (the code names no map):\n";
  for (const auto& e : report["anyMap"]) {
    eventLines(e);
  }
  // In the order found: events by rising number, then the maps' skies. Each event was judged once,
  // so its gaps stand here once even if it is printed under several maps.
  out << "\nGaps (" << report["gaps"].size() << "):\n";
  for (const auto& g : report["gaps"]) {
    out << "  " << g.get<std::string>() << "\n";
  }
  return out.str();
}

}  // namespace authoring
