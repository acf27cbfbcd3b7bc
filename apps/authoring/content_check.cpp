#include "apps/authoring/content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <span>

#include "apps/authoring/camera_return_check.h"
#include "apps/authoring/skeleton.h"
#include "engine/audio/audio_source.h"
#include "engine/sprite.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/content/table_text.h"
#include "game/content/translations.h"
#include "game/core/defines_common.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/root/my_app_common.h"

namespace authoring {

namespace {

using D = game::DefinesCommon;

/// Whether the row's action is a test of the equipped item that may end without progress (the
/// empty pot's), which sounds the row's refusal sound when it does.
bool refusesWithItsOwnTest(const game::EscapeEventData& row) {
  if (!row.actionEventFlag) {
    return false;
  }
  const game::ActionEntry* entry = game::findActionEntry(row.eventNo, row.eventCount);
  if (entry == nullptr) {
    return false;
  }
  const auto steps = std::span(entry->steps, static_cast<std::size_t>(entry->stepCount));
  return std::any_of(steps.begin(), steps.end(), [](const game::ActionStep& step) {
    return step.op == game::ActionOp::ItemTest110;
  });
}

constexpr const char* kEventTable = "CsvFile/EventList.csv";
constexpr const char* kItemTable = "CsvFile/ItemList.csv";
constexpr const char* kSpeakTable = "CsvFile/SpeakList.csv";
constexpr const char* kHintTable = "CsvFile/HintList.csv";

/// `file:line:field` of a table row: the header is line 1 and a table stops at its first bad
/// line, so row i (from 0) stands on line i + 2.
std::string at(const char* file, std::size_t row, const char* field) {
  return std::string(file) + ":" + std::to_string(row + 2) + ":" + field;
}

// A change list's element, read as the game reads it: by the integer column rules.
bool parseElement(const std::string& text, int& value) {
  std::int32_t number = 0;
  if (game::table_text::parseInt32(text, number) != game::table_text::FieldStatus::kOk) {
    return false;
  }
  value = number;
  return true;
}

bool endsAction(const IndexedState& state) {
  return std::any_of(state.calls.begin(), state.calls.end(),
                     [](const auto& call) { return game::isEndOperation(call.first); });
}

/// Lines 1 to n of each group, without gaps or repeats.
template <class Row, class Key, class Count>
void checkNumbering(const std::vector<std::shared_ptr<Row>>& rows, const char* file, Key key,
                    Count count, const char* field, const char* what, std::vector<Fault>& faults) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, std::size_t>>> groups;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    groups[key(*rows[i])].push_back({count(*rows[i]), i});
  }
  for (auto& [group, lines] : groups) {
    std::sort(lines.begin(), lines.end());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].first != static_cast<int>(k) + 1) {
        faults.push_back({at(file, lines[k].second, field),
                          std::string(what) + " " + std::to_string(group.first) + "/" +
                              std::to_string(group.second) + ": its lines are numbered " +
                              std::to_string(lines[k].first) + " where " + std::to_string(k + 1) +
                              " is due (lines run 1 to n without gaps)"});
        break;
      }
    }
  }
}

// The menu sounds the code plays by number: 1 a new game, 2 the home screen's info button,
// the back, home and hint buttons, 3 an item picked up, 4 an item chosen in the bar.
constexpr int kMenuSoundsPlayed[] = {1, 2, 3, 4};

// The sound files of the content folder, each as the resource path a sound is named by (the
// file's path without ".ogg" or ".wav"), whatever they are: a folder or a broken file named
// like a sound is a fault when loaded.
std::set<std::string> soundFiles(const std::string& resourcesDir) {
  namespace fs = std::filesystem;
  std::set<std::string> paths;
  std::error_code error;
  const fs::path root = fs::path(resourcesDir) / "MusicFile";
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& file = it->path();
    if (file.extension() == ".ogg" || file.extension() == ".wav") {
      paths.insert(fs::path(file).replace_extension().lexically_relative(resourcesDir).string());
      if (it->is_directory(error)) {
        it.disable_recursion_pending();
      }
    }
  }
  return paths;
}

}  // namespace

std::vector<Fault> checkContent(ContentIndex& index) {
  std::vector<Fault> faults = index.faults;
  auto add = [&faults](std::string where, std::string what) {
    faults.push_back({std::move(where), std::move(what)});
  };
  game::MyAppCommon* root = index.session().root();
  if (root == nullptr) {
    add("Scenes/HomeScene.json", "no application root (MyAppCommon): nothing else can be checked");
    return faults;
  }
  const auto& events = root->escapeEventDataManager()->event_list;
  const auto& items = root->escapeItemDataManager()->item_list;
  const auto& speaks = root->escapeSpeakDataManager()->speak_list;
  const auto& hints = root->escapeHintDataManager()->hint_list;

  std::set<int> eventNumbers;
  std::set<std::pair<int, int>> states;
  std::set<int> current;
  for (const auto& row : events) {
    eventNumbers.insert(row->eventNo);
    states.insert({row->eventNo, row->eventCount});
    if (row->saveFlag) {
      current.insert(row->eventNo);
    }
  }
  std::set<std::pair<int, int>> dialogues;
  for (const auto& line : speaks) {
    dialogues.insert({line->event_no, line->id_no});
  }
  std::set<int> hintIds;
  for (const auto& line : hints) {
    hintIds.insert(line->id_no);
  }
  std::set<int> itemIds;
  for (const auto& item : items) {
    itemIds.insert(item->itemId);
  }
  std::set<std::pair<int, int>> dialoguesUsed;
  std::set<int> hintsUsed;
  // The views (map, person view) some event object stands in.
  std::set<std::pair<int, int>> views;
  for (const IndexedObject& object : index.objects) {
    views.insert({object.map, object.mapOrPerson});
  }

  // The event table: every row's references.
  std::set<std::pair<int, int>> seenPairs;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const game::EscapeEventData& row = *events[i];
    // The line the table reader gave the row.
    auto here = [&](const char* field) {
      return std::string(kEventTable) + ":" +
             std::to_string(row.tableLine > 0 ? row.tableLine : static_cast<int>(i) + 2) + ":" +
             field;
    };
    const std::string label =
        "event " + std::to_string(row.eventNo) + " state " + std::to_string(row.eventCount);
    if (!seenPairs.insert({row.eventNo, row.eventCount}).second) {
      add(here("eventCount"), label + " is given twice; the first row counts");
    }
    if (!current.count(row.eventNo)) {
      add(here("saveFlag"),
          "event " + std::to_string(row.eventNo) + " has no row marked as its first state");
      current.insert(row.eventNo);
    }
    if (!game::eventKindOf(row.eventStatus)) {
      add(here("eventStatus"), label + ": kind " + std::to_string(row.eventStatus) +
                                   " is not a kind (0 to " +
                                   std::to_string(game::kEventKinds.size() - 1) + ")");
    }
    if (row.afterFlag && !states.count({row.eventNo, row.afterCountNo})) {
      add(here("afterCountNo"),
          label + ": state " + std::to_string(row.afterCountNo) + " is not in the table");
    }
    bool movesItself = row.afterFlag && row.afterCountNo != row.eventCount;
    if (row.changeFlag) {
      if (row.changeEventArray.size() != row.changeCountArray.size()) {
        add(here("changeCountArray"), label + ": " + std::to_string(row.changeEventArray.size()) +
                                          " events but " +
                                          std::to_string(row.changeCountArray.size()) + " states");
      }
      const std::size_t n = std::min(row.changeEventArray.size(), row.changeCountArray.size());
      for (std::size_t k = 0; k < n; ++k) {
        int e = 0;
        int c = 0;
        if (!parseElement(row.changeEventArray[k], e)) {
          add(here("changeEventArray"),
              label + ": '" + row.changeEventArray[k] + "' is not a number");
          continue;
        }
        if (!parseElement(row.changeCountArray[k], c)) {
          add(here("changeCountArray"),
              label + ": '" + row.changeCountArray[k] + "' is not a number");
          continue;
        }
        if (!states.count({e, c})) {
          add(here("changeEventArray"), label + ": event " + std::to_string(e) + " state " +
                                            std::to_string(c) + " is not in the table");
        }
        if (e == row.eventNo && c != row.eventCount) {
          movesItself = true;
        }
      }
    }
    if (row.nextEventFlag && !movesItself) {
      add(here("nextEventFlag"),
          label +
              " chains into itself: its progress leaves the same row current, so the chain "
              "would answer it again and again");
    }
    switch (game::eventKindOf(row.eventStatus).value_or(game::EventKind::None)) {
      case game::EventKind::MoveMap:
        if (const std::string scene = "Scenes/Map" + std::to_string(row.idNo) + "Scene.json";
            !index.fileExists(scene)) {
          add(here("idNo"), label + ": map " + std::to_string(row.idNo) +
                                " has no scene: " + scene + " " +
                                index.session().world().resources().whyUnreadable(scene));
        }
        break;
      case game::EventKind::GetItem:
        if (!itemIds.count(row.idNo)) {
          add(here("idNo"),
              label + ": item " + std::to_string(row.idNo) + " is not in the item table");
        }
        break;
      case game::EventKind::UseItem:
      case game::EventKind::MessageUseItem: {
        const bool fits = std::any_of(items.begin(), items.end(),
                                      [&](const auto& item) { return item->useNo == row.idNo; });
        if (!fits) {
          add(here("idNo"), label + ": no item has the use number " + std::to_string(row.idNo));
        }
        if (row.eventStatus == D::MAIN_EVENT_MES_USEITEM) {
          dialoguesUsed.insert({row.eventNo, row.id2No});
          if (!dialogues.count({row.eventNo, row.id2No})) {
            add(at(kEventTable, i, "id2No"), label + ": dialogue " + std::to_string(row.eventNo) +
                                                 "/" + std::to_string(row.id2No) +
                                                 " is not in the dialogue table");
          }
        } else if (row.noSe != 0) {
          // A kind-4 row that refuses aloud shows the lines of its use number.
          dialoguesUsed.insert({row.eventNo, row.idNo});
          if (!dialogues.count({row.eventNo, row.idNo})) {
            add(here("noSe"), label + ": its refusal shows dialogue " +
                                  std::to_string(row.eventNo) + "/" + std::to_string(row.idNo) +
                                  ", which is not in the dialogue table");
          }
        }
        break;
      }
      case game::EventKind::MovePerson: {
        bool found = false;
        for (const IndexedObject* object : index.objectsOf(row.eventNo)) {
          found = found || views.count({object->map, row.idNo}) != 0;
        }
        if (!found) {
          add(here("idNo"), label + ": person view " + std::to_string(row.idNo) +
                                " has no event object on the event's map");
        }
        break;
      }
      case game::EventKind::Switch:
        if (row.id2No < 1) {
          add(at(kEventTable, i, "id2No"),
              label + ": a switch's place is 1 or more, not " + std::to_string(row.id2No));
        }
        break;
      case game::EventKind::Message:
        dialoguesUsed.insert({row.eventNo, row.idNo});
        if (!dialogues.count({row.eventNo, row.idNo})) {
          add(here("idNo"), label + ": dialogue " + std::to_string(row.eventNo) + "/" +
                                std::to_string(row.idNo) + " is not in the dialogue table");
        }
        break;
      case game::EventKind::None:
      case game::EventKind::Common:
      case game::EventKind::Count:
      case game::EventKind::Script:
      case game::EventKind::Start:
        break;
    }
    if (row.hintNo != 0) {
      hintsUsed.insert(row.hintNo);
      if (!hintIds.count(row.hintNo)) {
        add(here("hintNo"),
            label + ": hint " + std::to_string(row.hintNo) + " is not in the hint table");
      }
    }
    if (row.onSe != 0) {
      const bool menu = row.eventStatus == D::MAIN_EVENT_GETITEM && row.onSe == 1;
      const std::string path = menu ? game::MyAudioPlayManager::menuSoundPath(3)
                                    : game::MyAudioPlayManager::eventSoundPath(row.onSe);
      if (!index.soundExists(path)) {
        add(here("onSe"), label + ": the sound " + path + " does not exist");
      }
    }
    if (row.noSe != 0) {
      const std::string path = game::MyAudioPlayManager::eventSoundPath(row.noSe);
      if (row.eventStatus != D::MAIN_EVENT_MES_USEITEM &&
          row.eventStatus != D::MAIN_EVENT_USEITEM && !refusesWithItsOwnTest(row)) {
        add(here("noSe"), label +
                              ": a refusal sound is played only by a use-item row (kind 4 or "
                              "11) or a row whose action tests the item itself");
      } else if (!index.soundExists(path)) {
        add(here("noSe"), label + ": the sound " + path + " does not exist");
      }
    }
    const std::vector<const IndexedObject*> carriers = index.objectsOf(row.eventNo);
    if (row.actionNo > 0) {
      const std::string act = "Act" + std::to_string(row.actionNo);
      for (const IndexedObject* object : carriers) {
        if (object->state(act) == nullptr) {
          add(here("actionNo"), label + ": " + object->path + " (map " +
                                    std::to_string(object->map) + ") has no animation state " +
                                    act);
        }
      }
    }
    if (row.actionEventFlag && game::findActionEntry(row.eventNo, row.eventCount) == nullptr) {
      // Without a script entry only the row's own animation can end the action.
      const std::string act = "Act" + std::to_string(row.actionNo);
      for (const IndexedObject* object : carriers) {
        const IndexedState* state = row.actionNo > 0 ? object->state(act) : nullptr;
        if (state == nullptr || !endsAction(*state)) {
          add(here("actionEventFlag"), label + ": the script has no entry for it and " +
                                           object->path +
                                           (state ? "'s state " + act + " calls no end operation"
                                                  : " plays no animation that could end it"));
        }
      }
    }
  }

  // A row that a chain answers at once needs no tap; any other row of a tappable kind does.
  // Which events have such a row, in one pass over the table.
  std::set<std::pair<int, int>> chainedTo;
  for (const auto& row : events) {
    if (row->nextEventFlag && row->afterFlag) {
      chainedTo.insert({row->eventNo, row->afterCountNo});
    }
  }
  std::set<int> tappableEvents;
  for (const auto& row : events) {
    if (!chainedTo.count({row->eventNo, row->eventCount}) &&
        row->eventStatus != D::MAIN_EVENT_NON && row->eventStatus != D::MAIN_EVENT_SCRIPTEVENT &&
        row->eventStatus != D::MAIN_EVENT_START) {
      tappableEvents.insert(row->eventNo);
    }
  }

  // Event objects: rows for each, in the map's list.
  for (const IndexedObject& object : index.objects) {
    const std::string where =
        "Scenes/Map" + std::to_string(object.map) + "Scene.json:" + object.path;
    if (!eventNumbers.count(object.eventNo)) {
      add(where + ":EventSpriteCommon.myEventNo",
          "event " + std::to_string(object.eventNo) + " is not in the event table");
    }
    if (!object.listed) {
      add(where, "not in its map root's eventList: no walk over the map reaches it");
    }
    if (!object.hasBox && tappableEvents.count(object.eventNo)) {
      add(where, "has no box collider, but rows of its event take taps");
    }
    for (const IndexedState& state : object.states) {
      if (!state.loads) {
        add(where + ":AnimationPlayer." + state.name, "the clip " + state.clip + " does not load");
      }
      for (const auto& [handler, argument] : state.calls) {
        if ((handler == "eventSePlay" || handler == "eventSePlay2") &&
            !index.soundExists(game::MyAudioPlayManager::eventSoundPath(argument))) {
          add(where + ":AnimationPlayer." + state.name,
              handler + " plays sound " + std::to_string(argument) + ", which does not exist");
        }
      }
    }
  }
  for (int eventNo : eventNumbers) {
    if (index.objectsOf(eventNo).empty()) {
      add(kEventTable, "event " + std::to_string(eventNo) +
                           " has rows but no event object in any map scene carries it");
    }
  }

  // Items, dialogues and hints.
  std::set<std::string> sprites;
  for (const engine::SpritePtr& sprite :
       index.session().world().sprites().loadAll("Sprite/ItemSpriteAtlas")) {
    if (sprite) {
      sprites.insert(sprite->name);
    }
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string name = "item" + std::to_string(items[i]->imgNo);
    if (!sprites.count(name)) {
      add(at(kItemTable, i, "imgNo"), "item " + std::to_string(items[i]->itemId) +
                                          ": Sprite/ItemSpriteAtlas has no sprite " + name);
    }
    if (items[i]->name.empty()) {
      add(at(kItemTable, i, "name"), "item " + std::to_string(items[i]->itemId) + " has no name");
    }
  }
  checkNumbering(
      speaks, kSpeakTable,
      [](const game::EscapeSpeakData& r) {
        return std::pair{r.event_no, r.id_no};
      },
      [](const game::EscapeSpeakData& r) { return r.count_no; }, "count_no", "dialogue", faults);
  checkNumbering(
      hints, kHintTable,
      [](const game::EscapeHintData& r) {
        return std::pair{r.id_no, 0};
      },
      [](const game::EscapeHintData& r) { return r.count_no; }, "count_no", "hint", faults);
  for (std::size_t i = 0; i < speaks.size(); ++i) {
    if (speaks[i]->sentence.empty()) {
      add(at(kSpeakTable, i, "sentence"), "an empty line");
    }
    if (speaks[i]->count_no == 1 && !dialoguesUsed.count({speaks[i]->event_no, speaks[i]->id_no})) {
      add(at(kSpeakTable, i, "id_no"), "dialogue " + std::to_string(speaks[i]->event_no) + "/" +
                                           std::to_string(speaks[i]->id_no) +
                                           " is shown by no event row");
    }
  }
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (hints[i]->sentence.empty()) {
      add(at(kHintTable, i, "sentence"), "an empty line");
    }
    // Hint 0 is the line shown when nothing fits; 46 stands in for 39 before the game is
    // cleared.
    const int id = hints[i]->id_no;
    if (hints[i]->count_no == 1 && id != 0 && !hintsUsed.count(id) &&
        !(id == 46 && hintsUsed.count(39))) {
      add(at(kHintTable, i, "id_no"), "hint " + std::to_string(id) + " is offered by no event row");
    }
  }

  // A hint stands while a current row names it, and the one with the smallest disp_no among
  // them is shown: a row the event never leaves that names a hint keeps it to the end of the
  // game, in front of every hint shown after it; so does a row the event leaves only on its way
  // to the clearing.
  std::set<std::pair<int, int>> left;  // (event, state) some row moves the event away from
  std::set<std::pair<int, int>> changedAway;  // the same, by another row's change list
  std::map<std::pair<int, int>, const game::EscapeEventData*> rowOf;
  // The states change lists set each event to: a change to c moves the event away from every
  // state but c, so two different targets move it away from all of them.
  std::map<int, std::set<int>> changedTo;
  for (const auto& row : events) {
    rowOf.emplace(std::pair{row->eventNo, row->eventCount}, row.get());
    if (row->afterFlag && row->afterCountNo != row->eventCount) {
      left.insert({row->eventNo, row->eventCount});
    }
    if (!row->changeFlag) {
      continue;
    }
    const std::size_t n = std::min(row->changeEventArray.size(), row->changeCountArray.size());
    for (std::size_t k = 0; k < n; ++k) {
      int e = 0;
      int c = 0;
      if (parseElement(row->changeEventArray[k], e) && parseElement(row->changeCountArray[k], c)) {
        std::set<int>& targets = changedTo[e];
        if (targets.size() < 2) {
          targets.insert(c);
        }
      }
    }
  }
  for (const auto& row : events) {
    const auto targets = changedTo.find(row->eventNo);
    if (targets != changedTo.end() &&
        (targets->second.size() > 1 || !targets->second.count(row->eventCount))) {
      left.insert({row->eventNo, row->eventCount});
      changedAway.insert({row->eventNo, row->eventCount});
    }
  }
  std::map<int, int> shownAt;  // hint -> disp_no of its first line
  for (const auto& line : hints) {
    shownAt.emplace(line->id_no, line->disp_no);
  }
  // The disp_no of every hint some row names, ascending: how many stand after a given one.
  std::vector<int> usedShownAt;
  for (int used : hintsUsed) {
    const auto at = shownAt.find(used);
    if (at != shownAt.end()) {
      usedShownAt.push_back(at->second);
    }
  }
  std::sort(usedShownAt.begin(), usedShownAt.end());
  // Whether the afters from `row` lead to a clearing, remembered for every row of the table on
  // the way (by the row each state's first line gives), so that each chain is walked once.
  std::map<const game::EscapeEventData*, bool> leadsToClearing;
  auto chainToClearing = [&](const game::EscapeEventData& row) {
    std::vector<const game::EscapeEventData*> walked;
    std::set<int> seen;
    bool result = false;
    for (const game::EscapeEventData* at = &row; at != nullptr;) {
      if (const auto known = leadsToClearing.find(at); known != leadsToClearing.end()) {
        result = known->second;
        break;
      }
      if (!seen.insert(at->eventCount).second) {
        break;
      }
      walked.push_back(at);
      if (at->clearEventFlag) {
        result = true;
        break;
      }
      if (!at->afterFlag) {
        break;
      }
      const auto next = rowOf.find({at->eventNo, at->afterCountNo});
      at = next == rowOf.end() ? nullptr : next->second;
    }
    for (const game::EscapeEventData* at : walked) {
      leadsToClearing.emplace(at, result);
    }
    return result;
  };
  // Whether the event leaves the state of `row` only along its own rows' afters, to a clearing.
  auto onlyToClearing = [&](const game::EscapeEventData& row) {
    return !changedAway.count({row.eventNo, row.eventCount}) && chainToClearing(row);
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    const game::EscapeEventData& row = *events[i];
    const auto own = shownAt.find(row.hintNo);
    if (row.hintNo == 0 || own == shownAt.end()) {
      continue;
    }
    const bool forever = !left.count({row.eventNo, row.eventCount});
    if (!forever && !onlyToClearing(row)) {
      continue;
    }
    const auto hidden =
        usedShownAt.end() - std::upper_bound(usedShownAt.begin(), usedShownAt.end(), own->second);
    if (hidden > 0) {
      add(at(kEventTable, i, "hintNo"),
          "event " + std::to_string(row.eventNo) + " state " + std::to_string(row.eventCount) +
              " names hint " + std::to_string(row.hintNo) +
              (forever ? " but the event never leaves this state: once it is reached the hint "
                         "stays to the end of the game, in front of the "
                       : " but the event leaves this state only on its way to the clearing: once "
                         "it is reached the hint stays until the game is cleared, in front of "
                         "the ") +
              std::to_string(hidden) + " hints shown after it (disp_no over " +
              std::to_string(own->second) + ")");
    }
  }

  // Every sound the content holds or names and every one the code plays by name, loaded the
  // way the game loads it: a file that is not a sound, is cut off or is a folder is named.
  std::set<std::string> sounds = soundFiles(index.resourcesDir());
  sounds.insert(index.soundsPlayed.begin(), index.soundsPlayed.end());
  for (int number : kMenuSoundsPlayed) {
    sounds.insert(game::MyAudioPlayManager::menuSoundPath(number));
  }
  // The music channels are numbered from 1, a handful of them; a number beyond names none.
  for (int channel = 1; channel <= 99; ++channel) {
    if (std::string path = game::MyAudioPlayManager::musicPath(channel); !path.empty()) {
      sounds.insert(std::move(path));
    }
  }
  for (const auto& row : events) {
    if (row->onSe != 0 && !(row->eventStatus == D::MAIN_EVENT_GETITEM && row->onSe == 1)) {
      sounds.insert(game::MyAudioPlayManager::eventSoundPath(row->onSe));
    }
  }
  {
    engine::World& world = index.session().world();
    const std::size_t before = world.diagnostics().entries().size();
    for (const std::string& sound : sounds) {
      engine::loadAudioClip(world, sound);
    }
    const auto& entries = world.diagnostics().entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
      add(entries[i].where, entries[i].what);
    }
  }

  // The English texts beside the Japanese tables, line for line.
  for (const game::translations::TextFault& text :
       game::translations::checkTranslations(index.session().world().resources())) {
    add(text.where(), text.what);
  }

  // A return to the map view must leave the camera where every map view is seen from: a map
  // change does not move it, so a return ending elsewhere shows the next maps from there too.
  for (const game::CameraReturn& row : game::cameraReturns()) {
    const IndexedState* state = index.cameraState(row.animation);
    if (row.nextEventCount >= 0 || state == nullptr || !state->loads) {
      continue;
    }
    const engine::Vec3 d = state->endPosition - index.cameraPosition;
    const engine::Quat a = state->endRotation;
    const engine::Quat b = index.cameraRotation;
    const float turn = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (engine::length(d) > 1e-3f || turn < 1.0f - 1e-6f) {
      add(state->clip + ".json", std::string("the return ") + row.animation + " (event " +
                                     std::to_string(row.eventNo) + ") ends at " +
                                     describePose(state->endPosition, state->endRotation) +
                                     ", not where the game camera sees every map view from, " +
                                     describePose(index.cameraPosition, index.cameraRotation) +
                                     ": a map change leaves the camera where it is");
    }
  }

  checkCameraReturns(index, faults);

  // What the script and the return table need of the content's staged rows.
  const nlohmann::json skeleton = skeletonReport(index);
  for (const auto& gap : skeleton["gaps"]) {
    const std::string text = gap.get<std::string>();
    if (text.find(": missing ") != std::string::npos) {
      const std::size_t colon = text.find(": ");
      add(text.substr(0, colon), text.substr(colon + 2));
    }
  }
  return faults;
}

}  // namespace authoring
