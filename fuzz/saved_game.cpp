// The saved game: the input is the text stored under "gameSaveData". The save manager loads
// it and the real event table (resources/CsvFile/EventList.csv) takes its progress, as
// "continue" does. Whatever the text: a readable record restores the states it names that the
// table has and writes back to the same record; an unreadable one becomes a fresh record, is
// reported, and the text is kept under "gameSaveData.unreadable".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/resources.h"
#include "fuzz/fuzz_support.h"
#include "game/content/escape_event_data_manager.h"
#include "game/save/game_save_data_json.h"
#include "game/save/game_save_data_manager.h"
#include "game/save/json_mapper.h"

namespace {

using fuzzsupport::require;

// The table file is read on the first call only, and the same in-memory copy then serves every
// later input. Being a function-local static, it outlives each Resources object built over it.
const engine::MemoryFileSystem& realTables() {
  static const engine::MemoryFileSystem files = [] {
    engine::MemoryFileSystem f;
    f.add("CsvFile/EventList.csv", fuzzsupport::resourceFile("CsvFile/EventList.csv"));
    return f;
  }();
  return files;
}

// The expected result of an unreadable text: a default-constructed record with the start map set
// to 1.
game::GameSaveData freshRecord() {
  game::GameSaveData record;
  record.startMapNo = 1;
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Resources resources(realTables());
  engine::Diagnostics diagnostics;
  engine::MemoryKeyValueStore store;
  store.setString("gameSaveData", text);

  game::EscapeEventDataManager events(resources, diagnostics);
  // The table must be filled before its flags are copied below, and the manager is built on this
  // same object, so saving and loading work with these rows.
  events.initList();
  require(diagnostics.entries().empty() && !events.event_list.empty(), "the real event table loads",
          &diagnostics);
  // One flag per row, at the same index as in event_list, taken before any progress is applied.
  // The later checks compare by index, so they also rely on loadList leaving the rows in order.
  std::vector<bool> initial;
  for (const game::EscapeEventDataPtr& row : events.event_list) {
    initial.push_back(row->saveFlag);
  }

  game::GameSaveDataManager saves(store, diagnostics, events);
  saves.initData();
  saves.loadData();
  const game::GameSaveData* record = saves.gameSaveData();
  require(record != nullptr, "loading always leaves a record in memory");

  // Diagnostics were required to be empty after the table loaded, so any entry here comes from
  // initData or loadData. That makes it a usable sign that the text was rejected.
  const bool unreadable = !diagnostics.entries().empty();
  if (unreadable) {
    require(diagnostics.entries().size() == 1 && diagnostics.contains("gameSaveData"),
            "an unreadable record is reported once", &diagnostics);
    require(*record == freshRecord(), "an unreadable record becomes a fresh one");
    require(store.getString(game::GameSaveDataManager::kUnreadableKey) == text,
            "an unreadable text is kept aside");
    require(store.written().contains(game::GameSaveDataManager::kUnreadableKey),
            "the kept text is written out");
    // The original stays under its own key as well as in the copy, because only saveData is
    // expected to write over it.
    require(store.getString("gameSaveData") == text, "loading does not replace the stored text");
  } else {
    require(!store.hasKey(game::GameSaveDataManager::kUnreadableKey),
            "a readable record keeps nothing aside");
    // The loops below index pair[0] and pair[1] without looking at the size, so this has to hold
    // before they run.
    for (const std::vector<std::int32_t>& pair : record->eventSaveList) {
      require(pair.size() >= 2, "every saved event pair has two numbers");
    }
    // Values are compared, not text: an input with other spacing or key order still passes if the
    // record survives the trip through JSON.
    game::JsonReadResult<game::GameSaveData> again =
        game::JsonMapper::ToObject<game::GameSaveData>(game::JsonMapper::ToJson(*record));
    require(again.ok() && *again.value == *record, "a record reads back as it is written");
  }

  // Continue: the record's progress onto the table.
  diagnostics.clear();
  events.loadList(*record);
  // Only the first pair of each event number counts. With {5, 1} then {5, 2}, the second is
  // skipped and event 5 must stand at count 1.
  std::vector<int> seen;
  for (const std::vector<std::int32_t>& pair : record->eventSaveList) {
    const int eventNo = pair[0];
    bool first = true;
    for (int e : seen) {
      first = first && e != eventNo;
    }
    if (!first) {
      continue;
    }
    seen.push_back(eventNo);
    // The pair is looked up as event number and count. If such a row exists, the row now flagged
    // for that event must carry the same count.
    if (events.getEventDataCount(eventNo, pair[1]) != nullptr) {
      const game::EscapeEventDataPtr current = events.getEventDataSaveFlag(eventNo);
      require(current != nullptr && current->eventCount == pair[1],
              "a saved state the table has becomes its event's current state", &diagnostics);
      continue;
    }
    // No row matches the saved count, so every row of this event must be untouched. With {5, 99}
    // then {5, 1} and no count 99 in the table, the first pair still decides and event 5 keeps its
    // initial flags.
    for (std::size_t i = 0; i < events.event_list.size(); ++i) {
      if (events.event_list[i]->eventNo == eventNo) {
        require(events.event_list[i]->saveFlag == initial[i],
                "an event saved in a state the table lacks keeps its initial state");
      }
    }
  }
  // Catches progress leaking into other events: a row whose number appears in no pair must keep
  // its flag.
  for (std::size_t i = 0; i < events.event_list.size(); ++i) {
    const game::EscapeEventData& row = *events.event_list[i];
    bool named = false;
    for (const std::vector<std::int32_t>& pair : record->eventSaveList) {
      named = named || pair[0] == row.eventNo;
    }
    if (!named) {
      require(row.saveFlag == initial[i], "an event the record does not name keeps its state");
    }
  }

  // A save point writes the restored progress, and it reads back the same.
  saves.modSaveData();
  // Copied by value because loadData below works on the manager's own record; through a pointer
  // the final check could compare that record with itself.
  const game::GameSaveData saved = *saves.gameSaveData();
  require(saves.saveData(), "a memory store always writes");
  diagnostics.clear();
  saves.loadData();
  require(diagnostics.entries().empty() && *saves.gameSaveData() == saved,
          "a saved record loads back as it was saved", &diagnostics);
  return 0;
}
