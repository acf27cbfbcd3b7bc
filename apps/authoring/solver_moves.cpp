/*
 * Lists the moves open in a state and plays them on the live game session. movesOf turns the
 * current event rows, the carried items and the recorded object flags into moves; playMove runs
 * one through apply, which equips, taps, clicks or enters a whole puzzle answer and lets the game
 * come to rest after each tap. Objects are named by their index in the loaded map's eventList, so
 * a move only makes sense while the session stands in the state it was listed for. Outcomes other
 * than Rest end a move at once, and diagnostics raised on the way are recorded as faults.
 */
#include "apps/authoring/solver_search.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/collider.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"

namespace authoring::search {

// `objectPath` matters to taps alone. For the sequence kinds `move.puzzle` holds a map number, for
// the switch kinds the puzzle's event number.
std::string describeMove(const Move& move, const std::string& objectPath) {
  switch (move.kind) {
    case MoveKind::Tap:
      return "tap " + objectPath +
             (move.itemId != 0 ? " holding item " + std::to_string(move.itemId) : "");
    case MoveKind::Back:
      return "back";
    case MoveKind::SwitchAnswer:
      return "switch puzzle " + std::to_string(move.puzzle) + ": the answer";
    case MoveKind::SwitchWrong:
      return "switch puzzle " + std::to_string(move.puzzle) + ": a wrong entry";
    case MoveKind::SequenceAnswer:
      return "sequence of map " + std::to_string(move.puzzle) + ": the answer";
    case MoveKind::SequenceWrong:
      return "sequence of map " + std::to_string(move.puzzle) + ": a wrong entry";
  }
  return "?";
}

// Returns null for an index outside the list, which covers the -1 that puzzle moves carry.
engine::GameObject* Solver::eventObject(int index) const {
  game::MapCommonBase* map = session_->mapRoot();
  if (map == nullptr || index < 0 || index >= static_cast<int>(map->eventList.size())) {
    return nullptr;
  }
  return map->eventList[index].get();
}

// Looks the row up afresh through the object's event number, so after a tap it gives the row the
// event has moved on to. Null when the object, its sprite component or the table is absent.
const game::EscapeEventData* Solver::currentRowOf(int index) const {
  engine::GameObject* object = eventObject(index);
  auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr;
  game::EscapeEventDataManager* table = events();
  if (sprite == nullptr || table == nullptr) {
    return nullptr;
  }
  return table->getEventDataSaveFlag(sprite->myEventNo).get();
}

Outcome Solver::rest() {
  // Seconds become steps at 60 a second: the default limit of 60.0 gives 3600.
  const long limit = static_cast<long>(options_.restLimitSeconds * 60.0);
  switch (session_->rest(limit)) {
    case PlaySession::Rest::AtRest:
      return Outcome::Rest;
    case PlaySession::Rest::NormalEnding:
      return Outcome::NormalEnding;
    case PlaySession::Rest::TrueEnding:
      return Outcome::TrueEnding;
    case PlaySession::Rest::Stuck:
      return Outcome::Stuck;
  }
  return Outcome::Stuck;
}

// Equips through the item bar as a player would: finds the item's place in the carried list, turns
// to its page and clicks its slot. Item 0 asks for empty hands.
bool Solver::equip(int itemId, std::string& why) {
  game::GameUICommon* ui = session_->screen();
  if (itemId == 0 || ui == nullptr) {
    if (ui != nullptr && ui->equipItemData) {
      // Tapping the equipped slot again takes the item off; the bar redraw does it as well.
      ui->barDispChange();
    }
    return true;
  }
  int index = -1;
  for (std::size_t i = 0; i < ui->getItemList.size(); ++i) {
    if (ui->getItemList[i]->itemId == itemId) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    why = "item " + std::to_string(itemId) + " is not carried";
    return false;
  }
  // Pages count from 1, slots from 0. With four slots to a page, index 5 is on page 5 / 4 + 1 = 2
  // in slot 5 % 4 = 1, which is item2. The page size must not exceed the four entries of `slots`.
  const int page = index / game::GameUICommon::itemWakuCount + 1;
  // Only the right arrow is clicked, so an earlier page is reached only if paging wraps round; the
  // guard ends the loop if the page never comes up.
  for (int guard = 0; ui->nowPageNo != page && guard < 64; ++guard) {
    if (!ui->r_arrow || !session_->click(*ui->r_arrow, why)) {
      return false;
    }
  }
  engine::GameObject* slots[] = {ui->item1.get(), ui->item2.get(), ui->item3.get(),
                                 ui->item4.get()};
  engine::GameObject* slot = slots[index % game::GameUICommon::itemWakuCount];
  if (slot == nullptr || !session_->click(*slot, why)) {
    return false;
  }
  // A click that went through does not prove the right item was taken, for instance when the
  // paging gave up on another page, so the equipped item is compared.
  return ui->equipItemData && ui->equipItemData->itemId == itemId;
}

bool Solver::tapObject(int index, std::string& why) {
  engine::GameObject* object = eventObject(index);
  if (object == nullptr) {
    why = "no such event object";
    return false;
  }
  return session_->tap(*object, why);
}

// Sets the switches place by place, tapping each until its row shows the wanted digit. For a wrong
// entry the last switch is brought to its digit and then tapped once more.
Outcome Solver::enterSwitches(int puzzle, bool wrong, std::string& why) {
  std::optional<std::string_view> answer = session_->screen()->puzzleAnswers.switchAnswer(puzzle);
  if (!answer) {
    why = "no answer";
    return Outcome::Refused;
  }
  // The game checks the answer when a switch is tapped: when every switch shows its digit
  // already, the last one is turned round once to its digit again.
  int taps = 0;
  // Places count from 1 to match the rows' id2No, while the answer's characters are indexed from
  // 0.
  for (std::size_t place = 1; place <= answer->size(); ++place) {
    const int digit = (*answer)[place - 1] - '0';
    const bool last = place == answer->size();
    bool matched = false;
    // The switch is searched for again on each pass, because a tap changes its row and may stop it
    // taking taps. A dial of ten digits comes round well within the 32 passes.
    for (int guard = 0; guard < 32; ++guard) {
      int found = -1;
      game::MapCommonBase* map = session_->mapRoot();
      for (std::size_t k = 0; map != nullptr && k < map->eventList.size(); ++k) {
        // The switches of the open view: a map may hold another puzzle's in another view.
        const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
        engine::GameObject* object = eventObject(static_cast<int>(k));
        if (row != nullptr && row->eventStatus == D::MAIN_EVENT_SWITCH &&
            row->id2No == static_cast<int>(place) && object != nullptr &&
            game::takesTaps(*object)) {
          found = static_cast<int>(k);
          break;
        }
      }
      if (found < 0) {
        // The puzzle may have been solved on the way, its switches stopped.
        return place > 1 ? Outcome::Rest : Outcome::Refused;
      }
      const game::EscapeEventData* row = currentRowOf(found);
      // The last condition forces a tap when nothing has been tapped yet. With answer 305 already
      // showing, places 1 and 2 match untouched, then the last switch is tapped off 5 and round
      // until it shows 5 again, now with taps above 0.
      if (row->idNo == digit && !matched && !(last && !wrong && taps == 0)) {
        matched = true;
        if (!(wrong && last)) {
          break;
        }
      } else if (matched) {
        break;
      }
      if (!tapObject(found, why)) {
        return Outcome::Refused;
      }
      ++taps;
      Outcome outcome = rest();
      if (outcome != Outcome::Rest) {
        return outcome;
      }
    }
    if (!matched) {
      why = "switch place " + std::to_string(place) + " never shows " + std::to_string(digit);
      return Outcome::Refused;
    }
  }
  return Outcome::Rest;
}

// Presses one key object per digit of the answer. The keys are collected once, before the first
// press, and a press that leads to an ending or a stuck game leaves the remaining digits
// unpressed.
Outcome Solver::enterSequence(int mapNo, bool wrong, std::string& why) {
  std::optional<std::string_view> answer = session_->screen()->puzzleAnswers.sequenceAnswer(mapNo);
  if (!answer) {
    why = "no answer";
    return Outcome::Refused;
  }
  std::map<int, int> keys;  // digit -> object
  game::MapCommonBase* map = session_->mapRoot();
  for (std::size_t k = 0; map != nullptr && k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    engine::GameObject* object = eventObject(static_cast<int>(k));
    if (row != nullptr && row->eventStatus == D::MAIN_EVENT_COUNT && object != nullptr &&
        game::takesTaps(*object)) {
      // emplace keeps the first object when two keys add the same digit.
      keys.emplace(row->idNo, static_cast<int>(k));
    }
  }
  std::string entry(*answer);
  // Only the last digit is changed, so the entry keeps the answer's length. The map is ordered, so
  // the lowest differing key is taken: answer 2413 with keys 1 to 4 becomes 2411.
  if (wrong) {
    for (const auto& [digit, object] : keys) {
      if (digit >= 0 && digit <= 9 && '0' + digit != entry.back()) {
        entry.back() = static_cast<char>('0' + digit);
        break;
      }
    }
    // Without another key the entry would still be the right answer, so it must not be played as a
    // wrong one.
    if (entry == *answer) {
      why = "only one key";
      return Outcome::Refused;
    }
  }
  for (char c : entry) {
    auto key = keys.find(c - '0');
    if (key == keys.end()) {
      why = std::string("no key for the digit ") + c;
      return Outcome::Refused;
    }
    if (!tapObject(key->second, why)) {
      return Outcome::Refused;
    }
    Outcome outcome = rest();
    if (outcome != Outcome::Rest) {
      return outcome;
    }
  }
  return Outcome::Rest;
}

// Called by movesOf once it has found a map and a known answer; both are used here without a
// check. `objects` runs parallel to the map's eventList.
void Solver::addSequenceMoves(const GameState& state, const Objects& objects,
                              std::vector<Move>& moves) {
  game::GameUICommon* ui = session_->screen();
  game::MapCommonBase* map = session_->mapRoot();
  // The sequence is entered when its keys are out: every digit of the answer needs one.
  std::set<int> keys;
  for (std::size_t k = 0; k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    if (row != nullptr && (objects[k] & 2) != 0 && row->eventStatus == D::MAIN_EVENT_COUNT) {
      keys.insert(row->idNo);
    }
  }
  // With no key out the sequence is just not open yet, which is neither a move nor a fault.
  if (!keys.empty()) {
    const std::string answer(*ui->puzzleAnswers.sequenceAnswer(state.map));
    std::string missing;
    for (char c : answer) {
      // Each missing digit is named once: answer 1232 with only key 1 out gives "23".
      if (!keys.count(c - '0') && missing.find(c) == std::string::npos) {
        missing += c;
      }
    }
    if (missing.empty()) {
      moves.push_back({MoveKind::SequenceAnswer, -1, 0, state.map});
      // enterSequence refuses a wrong entry when there is a single key, so none is offered.
      if (keys.size() > 1) {
        moves.push_back({MoveKind::SequenceWrong, -1, 0, state.map});
      }
    } else {
      fault("sequence of map " + std::to_string(state.map) + ": its keys are out but none adds " +
            missing + ", so its answer " + answer + " cannot be entered");
    }
  }
}

// Rows are read from the live session but items and objects from `state`, so the session must
// already be set up as that state. A first pass finds the open switch puzzles, so that the second
// can leave their switches out of the single taps.
std::vector<Move> Solver::movesOf(const GameState& state) {
  std::vector<Move> moves;
  game::GameUICommon* ui = session_->screen();
  game::MapCommonBase* map = session_->mapRoot();
  if (ui == nullptr || map == nullptr) {
    return moves;
  }
  const game::SequencePuzzle* sequence = game::findSequencePuzzle(state.map);
  const bool sequenceKnown =
      sequence != nullptr && ui->puzzleAnswers.sequenceAnswer(state.map).has_value();
  std::set<int> switchPuzzles;
  const Items& carriedItems = itemsPool_[state.items];
  // A set, so an item carried twice is tried once.
  std::set<int> carried(carriedItems.begin(), carriedItems.end());
  const Objects& objects = objectsPool_[state.objects];
  for (std::size_t k = 0; k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    if (row == nullptr || (objects[k] & 2) == 0) {
      continue;
    }
    // A puzzle is recognised by its first switch, and only when the code knows it and its answer
    // is available. Otherwise its switches can still be offered as ordinary taps.
    if (row->eventStatus == D::MAIN_EVENT_SWITCH && row->id2No == 1 &&
        game::findSwitchPuzzle(row->eventNo) != nullptr &&
        ui->puzzleAnswers.switchAnswer(row->eventNo)) {
      switchPuzzles.insert(row->eventNo);
    }
  }
  for (std::size_t k = 0; k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    if (row == nullptr || (objects[k] & 2) == 0) {
      continue;
    }
    if (row->eventStatus == D::MAIN_EVENT_SWITCH && !switchPuzzles.empty()) {
      continue;
    }
    // The keys are pressed through the whole-answer moves; tapping them singly as well would add a
    // state for each partial entry.
    if (row->eventStatus == D::MAIN_EVENT_COUNT && sequenceKnown) {
      continue;
    }
    moves.push_back({MoveKind::Tap, static_cast<int>(k), 0, 0});
    bool testsItem =
        row->eventStatus == D::MAIN_EVENT_USEITEM || row->eventStatus == D::MAIN_EVENT_MES_USEITEM;
    // A row can also test the item in its script, which counts only when the row runs its action
    // event.
    if (const game::ActionEntry* entry = game::findActionEntry(row->eventNo, row->eventCount);
        entry != nullptr && row->actionEventFlag) {
      for (int i = 0; i < entry->stepCount; ++i) {
        testsItem = testsItem || entry->steps[i].op == game::ActionOp::ItemTest110;
      }
    }
    // These come on top of the tap with empty hands: carrying items 3 and 7 gives three taps, with
    // 0, 3 and 7.
    if (testsItem) {
      for (int item : carried) {
        moves.push_back({MoveKind::Tap, static_cast<int>(k), item, 0});
      }
    }
  }
  if (ui->moveBackBtn && ui->moveBackBtn->activeInHierarchy()) {
    moves.push_back({MoveKind::Back});
  }
  for (int puzzle : switchPuzzles) {
    moves.push_back({MoveKind::SwitchAnswer, -1, 0, puzzle});
    moves.push_back({MoveKind::SwitchWrong, -1, 0, puzzle});
  }
  if (sequenceKnown) {
    addSequenceMoves(state, objects, moves);
  }
  return moves;
}

// Expects a move that movesOf listed for the session's present state; the back button, for one, is
// used without a null check because Back is listed only when it is there.
Outcome Solver::apply(const Move& move, std::string& refusal) {
  game::GameUICommon* ui = session_->screen();
  switch (move.kind) {
    case MoveKind::Tap: {
      if (!equip(move.itemId, refusal)) {
        return Outcome::Refused;
      }
      // Started after equipping, so that the clicks on the item bar come before the watch and not
      // within it.
      tapWatch_.begin(*session_);
      if (!tapObject(move.object, refusal)) {
        return Outcome::Refused;
      }
      return rest();
    }
    case MoveKind::Back: {
      // Coverage is noted before the click, since going back changes the camera and map it is read
      // from. A person view notes its camera return row, if it has one, and any other view its map
      // number.
      if (ui->nowPersonFlag()) {
        if (auto* camera = ui->myCameraObj
                               ? ui->myCameraObj->getComponent<game::GameSceneCameraCommon>()
                               : nullptr) {
          if (game::findCameraReturn(camera->re_eventNo, camera->re_eventCount) != nullptr) {
            coverage_.returns.insert({camera->re_eventNo, camera->re_eventCount});
          }
        }
      } else {
        coverage_.backMaps.insert(session_->loadedMapNo());
      }
      if (!session_->click(*ui->moveBackBtn, refusal)) {
        return Outcome::Refused;
      }
      return rest();
    }
    case MoveKind::SwitchAnswer:
    case MoveKind::SwitchWrong:
      return enterSwitches(move.puzzle, move.kind == MoveKind::SwitchWrong, refusal);
    case MoveKind::SequenceAnswer:
    case MoveKind::SequenceWrong:
      return enterSequence(move.puzzle, move.kind == MoveKind::SequenceWrong, refusal);
  }
  return Outcome::Refused;
}

// The path is looked up in the map loaded now, so ask for the text before playing a move that may
// leave that map.
std::string Solver::moveText(const Move& move) {
  std::string objectPath;
  if (engine::GameObject* object = eventObject(move.object)) {
    objectPath = engine::World::pathOf(*object);
  }
  return describeMove(move, objectPath);
}

Outcome Solver::playMove(const Move& move, const std::string& context,
                         std::vector<std::string>& lines, std::string& refusal) {
  // Remembering the number of entries lets the loop below report only what this move added, even
  // when the move was refused.
  const std::size_t diagnosticsBefore = session_->world().diagnostics().entries().size();
  const Outcome outcome = apply(move, refusal);
  lines = session_->takeLines();
  const auto& entries = session_->world().diagnostics().entries();
  for (std::size_t i = diagnosticsBefore; i < entries.size(); ++i) {
    fault("diagnostic after " + context + ": " + entries[i].where + ": " + entries[i].what);
  }
  return outcome;
}

}  // namespace authoring::search
