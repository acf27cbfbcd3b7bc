/*
 * Loads the event table into shared rows and keeps a game's progress in their saveFlag, with the
 * flags read from the table giving the starting state. Progress then changes for one event at a
 * time, or in bulk from a save record or a list of row indices, by rewriting flags on the same
 * objects. A lookup by event and state scans the table, while the lookup of an event's current row
 * goes through a per-event index built on first use. That index shares the row objects, so flag
 * changes need no rebuild; a reload or a changed row count does.
 */
#include "game/content/escape_event_data_manager.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

#include "game/content/table_text.h"
#include "game/core/game_save_data.h"

namespace game {

namespace {

// The columns of the event table, in field order; the names appear in load diagnostics.
constexpr std::array<std::string_view, 24> kColumns = {
    "eventNo",
    "eventCount",
    "eventStatus",
    "idNo",
    "id2No",
    "posx",
    "posy",
    "actionNo",
    "layerNo",
    "dispFlag",
    "actionEventFlag",
    "afterFlag",
    "afterCountNo",
    "changeFlag",
    "changeEventArray",
    "changeCountArray",
    "changeActionFlag",
    "nextEventFlag",
    "saveFlag",
    "saveRunFlag",
    "clearEventFlag",
    "onSe",
    "noSe",
    "hintNo",
};

// The first usable pair of `record` that names `eventNo`, or null. Pairs with fewer than two
// numbers are skipped: they cannot say a state.
const std::vector<std::int32_t>* findSavedPair(const GameSaveData& record, int eventNo) {
  // Uses the same size test and first-match order as the first loop of loadList, so both settle on
  // the same pair when an event is saved twice. The result points into the record and is good only
  // while its list stays unchanged.
  for (const std::vector<std::int32_t>& pair : record.eventSaveList) {
    if (pair.size() >= 2 && pair[0] == eventNo) {
      return &pair;
    }
  }
  return nullptr;
}

}  // namespace

EscapeEventDataManager::EscapeEventDataManager(const engine::Resources& resources,
                                               engine::Diagnostics& diagnostics)
    : resources_(resources), diagnostics_(diagnostics) {}

void EscapeEventDataManager::initList() {
  event_list.clear();
  createList();
}

void EscapeEventDataManager::createList() {
  // A reload can end with the same row count as before, say 200 and 200, and the size test in
  // rowsOf would then go on serving the old rows. Dropping the count forces a rebuild.
  indexed_.reset();
  table_text::readTable(resources_, diagnostics_, kResourcePath, kColumns,
                        [this](const table_text::TableRow& f) {
                          auto row = std::make_shared<EscapeEventData>();
                          row->initMydata();
                          // The number given to each read is a position in kColumns (14 is
                          // changeEventArray), so moving a column means changing both places.
                          row->eventNo = f.integer(0);
                          row->eventCount = f.integer(1);
                          row->eventStatus = f.integer(2);
                          row->idNo = f.integer(3);
                          row->id2No = f.integer(4);
                          row->posx = f.decimal(5);
                          row->posy = f.decimal(6);
                          row->actionNo = f.integer(7);
                          row->layerNo = f.integer(8);
                          row->dispFlag = f.boolean(9);
                          row->actionEventFlag = f.boolean(10);
                          row->afterFlag = f.boolean(11);
                          row->afterCountNo = f.integer(12);
                          row->changeFlag = f.boolean(13);
                          row->changeEventArray = f.list(14);
                          row->changeCountArray = f.list(15);
                          row->changeActionFlag = f.boolean(16);
                          row->nextEventFlag = f.boolean(17);
                          row->saveFlag = f.boolean(18);
                          row->saveRunFlag = f.boolean(19);
                          row->clearEventFlag = f.boolean(20);
                          row->onSe = f.integer(21);
                          row->noSe = f.integer(22);
                          row->hintNo = f.integer(23);
                          row->tableLine = f.line();
                          event_list.push_back(std::move(row));
                        });
}

EscapeEventDataPtr EscapeEventDataManager::getEventDataCount(int event_no, int event_count) const {
  for (const EscapeEventDataPtr& row : event_list) {
    if (row && row->eventNo == event_no && row->eventCount == event_count) {
      return row;
    }
  }
  return nullptr;
}

const std::vector<EscapeEventDataPtr>& EscapeEventDataManager::rowsOf(int event_no) const {
  // An unset count differs from every size, even 0, so the first call after a load builds the
  // index. Only the count is compared: a row must not be swapped or given another eventNo in
  // place. The rebuild also ends the life of references returned earlier.
  if (indexed_ != event_list.size()) {
    rowsByEvent_.clear();
    for (const EscapeEventDataPtr& row : event_list) {
      if (row) {
        rowsByEvent_[row->eventNo].push_back(row);
      }
    }
    indexed_ = event_list.size();
  }
  static const std::vector<EscapeEventDataPtr> kNone;
  auto found = rowsByEvent_.find(event_no);
  // The shared empty vector gives an unknown event something to refer to without adding an entry
  // to the map.
  return found == rowsByEvent_.end() ? kNone : found->second;
}

EscapeEventDataPtr EscapeEventDataManager::getEventDataSaveFlag(int event_no) const {
  for (const EscapeEventDataPtr& row : rowsOf(event_no)) {
    // No null test is needed here, because rowsOf leaves empty slots out of its index.
    if (row->eventNo == event_no && row->saveFlag) {
      return row;
    }
  }
  return nullptr;
}

void EscapeEventDataManager::setEventDataSaveFlag(const EscapeEventData& e_data) {
  // `e_data` is usually one of our own rows; take its numbers before touching any row.
  const int eventNo = e_data.eventNo;
  const int eventCount = e_data.eventCount;
  for (const EscapeEventDataPtr& row : event_list) {
    if (row && row->eventNo == eventNo) {
      // One assignment both sets and clears: with states 0, 1 and 2 and eventCount 1, the flags
      // become false, true, false. A state that the table lacks would leave the event with no
      // current row.
      row->saveFlag = row->eventCount == eventCount;
    }
  }
}

std::vector<EscapeEventDataPtr> EscapeEventDataManager::getEventDataHintList() const {
  std::vector<EscapeEventDataPtr> list;
  for (const EscapeEventDataPtr& row : event_list) {
    if (row && row->hintNo != 0 && row->saveFlag) {
      list.push_back(row);
    }
  }
  return list;
}

// Flags are changed only for events the record names, so the others keep what they hold at the
// call. That is their initial state only if the table was loaded anew beforehand. The first pass
// finds the states that cannot be applied, the second writes the flags.
void EscapeEventDataManager::loadList(const GameSaveData& record) {
  // A saved state the table does not have would leave its event with no current row, and the
  // event's objects with nothing to show or answer. Such events keep their initial state.
  std::vector<int> keptInitial;
  // A set, not a list: the record is outside text, and may name far more events than the
  // table has.
  std::unordered_set<int> checked;
  for (const std::vector<std::int32_t>& pair : record.eventSaveList) {
    if (pair.size() < 2) {
      continue;
    }
    const int eventNo = pair[0];
    if (!checked.insert(eventNo).second) {
      continue;  // only an event's first pair counts
    }
    bool hasEvent = false;
    for (const EscapeEventDataPtr& row : event_list) {
      hasEvent = hasEvent || (row && row->eventNo == eventNo);
    }
    // If event 7 has states 0 to 2 and the record says {7, 9}, the event is kept back and
    // reported. An event number that the table does not know at all passes silently, since the
    // second pass has no row to change for it.
    if (hasEvent && !getEventDataCount(eventNo, pair[1])) {
      keptInitial.push_back(eventNo);
      diagnostics_.report("gameSaveData event " + std::to_string(eventNo),
                          "saved state " + std::to_string(pair[1]) + " is not in " + kResourcePath +
                              "; the event keeps its initial state");
    }
  }

  for (const EscapeEventDataPtr& row : event_list) {
    if (!row) {
      continue;
    }
    bool kept = false;
    for (int e : keptInitial) {
      kept = kept || e == row->eventNo;
    }
    if (kept) {
      continue;
    }
    // A null result means the record does not name the event, and its flag stays as it is.
    // Otherwise each row of the event is compared with the saved state, which also clears the row
    // that was current before.
    if (const std::vector<std::int32_t>* pair = findSavedPair(record, row->eventNo)) {
      row->saveFlag = (*pair)[1] == row->eventCount;
    }
  }
}

std::vector<std::uint32_t> EscapeEventDataManager::currentRows() const {
  std::vector<std::uint32_t> rows;
  // Indices count empty slots too, so they match the positions that setCurrentRows looks up. They
  // are meaningful only against a table with the same row order.
  for (std::size_t i = 0; i < event_list.size(); ++i) {
    if (event_list[i] && event_list[i]->saveFlag) {
      rows.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return rows;
}

void EscapeEventDataManager::setCurrentRows(std::span<const std::uint32_t> rows) {
  for (const EscapeEventDataPtr& row : event_list) {
    if (row) {
      // Everything is cleared first, so an event without an index in the list ends with no current
      // row; unlike loadList, nothing falls back to the initial state.
      row->saveFlag = false;
    }
  }
  for (const std::uint32_t i : rows) {
    if (i < event_list.size() && event_list[i]) {
      event_list[i]->saveFlag = true;
    }
  }
}

}  // namespace game
