/*
 * Keeps one saved game in memory and moves it to and from the key-value store as JSON. Saving
 * progress takes two steps: modSaveData copies the events and carried items into the record, and
 * saveData writes the record out. Loading ends with a usable record in either case, read from the
 * store or new. initData must run before any of these, since it sets the key.
 */
#include "game/save/game_save_data_manager.h"

#include <cstddef>
#include <string>

#include "game/save/game_save_data_json.h"
#include "game/save/json_mapper.h"

namespace game {

namespace {

// What the reader cannot check by type alone: the event table is restored from both numbers
// of every pair, so a shorter entry would be read past its end.
std::string checkRecord(const GameSaveData& record) {
  // The first short entry ends the check: for [[3,1],[5]] the result is "eventSaveList[1]:
  // expected two numbers, got 1". Longer entries pass, and an empty result means the record is
  // accepted.
  for (std::size_t i = 0; i < record.eventSaveList.size(); ++i) {
    if (record.eventSaveList[i].size() < 2) {
      std::string problem = "eventSaveList[";
      problem += std::to_string(i);
      problem += "]: expected two numbers, got ";
      problem += std::to_string(record.eventSaveList[i].size());
      return problem;
    }
  }
  return {};
}

}  // namespace

GameSaveDataManager::GameSaveDataManager(engine::KeyValueStore& store,
                                         engine::Diagnostics& diagnostics,
                                         const EscapeEventDataManager& events)
    : store_(store), diagnostics_(diagnostics), events_(events) {}

void GameSaveDataManager::initData() {
  prefKey = kPrefKey;
}

void GameSaveDataManager::newData() {
  // This replaces the record object, so a pointer to the former one is no longer valid;
  // initSavedata on its own resets the existing object in place.
  gameSaveData_ = std::make_unique<GameSaveData>();
  initSavedata();
}

void GameSaveDataManager::initSavedata() {
  if (!gameSaveData_) {
    gameSaveData_ = std::make_unique<GameSaveData>();
  }
  GameSaveData& record = *gameSaveData_;
  // A new game starts on map 1, while the other numbers start at 0.
  record.startMapNo = 1;
  record.eventSaveList.clear();
  record.itemSaveList.clear();
  record.nowBgmNo = 0;
  record.clearFlag = 0;
  record.trueFlag = 0;
}

void GameSaveDataManager::loadData() {
  std::optional<std::string> text = store_.getString(prefKey);
  // No stored text is the normal first run, so a new game begins without a report.
  if (!text) {
    newData();
    return;
  }
  JsonReadResult<GameSaveData> read = JsonMapper::ToObject<GameSaveData>(*text);
  // The value is looked at only after a successful read; otherwise the reader's own error becomes
  // the problem.
  std::string problem = read.ok() ? checkRecord(*read.value) : read.error;
  if (problem.empty()) {
    gameSaveData_ = std::make_unique<GameSaveData>(std::move(*read.value));
    return;
  }
  // Starting over must not lose the player's text: it stays on the device under a key of its
  // own, where neither the next save nor a later unreadable record can overwrite it.
  std::string kept = kUnreadableKey;
  // Looks for a free key: if the plain one is taken it tries the suffix ".1", then ".2" and so on,
  // so texts kept earlier are not replaced.
  for (int n = 1; store_.hasKey(kept); ++n) {
    kept = std::string(kUnreadableKey) + "." + std::to_string(n);
  }
  diagnostics_.report(prefKey, "the stored saved game is unreadable (" + problem +
                                   "); starting a new game and keeping the text under " + kept);
  store_.setString(kept, *text);
  // Written out at once, so the copy does not depend on a later save. If this fails it is reported
  // and the new game starts all the same; the text under the normal key is untouched until
  // saveData.
  engine::StoreWriteResult written = store_.writeOut();
  if (!written.ok) {
    diagnostics_.report(prefKey, "could not keep the unreadable saved game: " + written.error);
  }
  newData();
}

bool GameSaveDataManager::saveData() {
  if (!gameSaveData_) {
    diagnostics_.report(prefKey, "nothing to save: no saved game in memory");
    return false;
  }
  // The text is put in the store before writeOut, so a failed write returns false with the new
  // text already set there.
  store_.setString(prefKey, JsonMapper::ToJson(*gameSaveData_));
  engine::StoreWriteResult written = store_.writeOut();
  if (!written.ok) {
    diagnostics_.report(prefKey, "could not write the saved game: " + written.error);
    return false;
  }
  return true;
}

void GameSaveDataManager::modSaveData() {
  if (!gameSaveData_) {
    diagnostics_.report(prefKey, "no saved game in memory to take the progress into");
    return;
  }
  std::vector<std::vector<std::int32_t>>& eventSaveList = gameSaveData_->eventSaveList;
  // Both lists are rebuilt from nothing, so events no longer flagged and items no longer carried
  // drop out of the record.
  eventSaveList.clear();
  for (const EscapeEventDataPtr& row : events_.event_list) {
    if (row && row->saveFlag) {
      // The order is number, then count: event 12 with count 3 is stored as [12, 3], the two
      // numbers checkRecord asks for.
      eventSaveList.push_back({row->eventNo, row->eventCount});
    }
  }
  std::vector<std::int32_t>& itemSaveList = gameSaveData_->itemSaveList;
  itemSaveList.clear();
  // Without a source for the carried items, or when it returns null, the saved item list ends up
  // empty.
  const std::vector<EscapeItemDataPtr>* carried = carriedItems_ ? carriedItems_() : nullptr;
  if (carried) {
    for (const EscapeItemDataPtr& item : *carried) {
      if (item) {
        itemSaveList.push_back(item->itemId);
      }
    }
  }
}

bool GameSaveDataManager::checkSaveDataBeing() const {
  // Tells only that a text is stored; an unreadable one counts as well.
  return store_.hasKey(prefKey);
}

}  // namespace game
