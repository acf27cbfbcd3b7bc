#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/key_value_store.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data.h"
#include "game/core/game_save_data.h"

namespace game {

/// Holds the saved game in memory and moves it to and from the key-value store.
/// Holds references to the store, the diagnostics channel and the event table; all must
/// outlive it (the application root owns them together).
class GameSaveDataManager {
 public:
  /// The key under which an unreadable stored text is kept, so that starting over never
  /// destroys it. When it is taken, the text goes under the first free one of
  /// "gameSaveData.unreadable.1", ".2", ...
  static constexpr const char* kUnreadableKey = "gameSaveData.unreadable";
  /// The key the saved game is stored under.
  static constexpr const char* kPrefKey = "gameSaveData";

  /// What `modSaveData` reads the carried items from: the game screen sets it while it is up;
  /// it returns null when there is no carried list.
  using CarriedItems = std::function<const std::vector<EscapeItemDataPtr>*()>;

  GameSaveDataManager(engine::KeyValueStore& store, engine::Diagnostics& diagnostics,
                      const EscapeEventDataManager& events);

  /// The storage key: "gameSaveData" once `initData` has run.
  std::string prefKey;

  /// The record in memory; null until `newData` or `loadData`.
  GameSaveData* gameSaveData() const { return gameSaveData_.get(); }

  void initData();
  /// Replaces the record with a fresh one (`initSavedata`). Writes nothing.
  void newData();
  /// Fresh values: map 1, empty lists, music and both flags 0.
  void initSavedata();
  /// Reads the stored record; a fresh one when nothing is stored. A stored text that is not a
  /// valid record is kept under `kUnreadableKey` (numbered when taken), reported, and replaced by a
  /// fresh record.
  void loadData();
  /// Writes the record's JSON text under `prefKey` and makes the store durable at once.
  /// Returns false (and reports) when the device write failed.
  bool saveData();
  /// Refreshes `eventSaveList` and `itemSaveList` from the live game.
  void modSaveData();
  /// Whether the store holds `prefKey`.
  bool checkSaveDataBeing() const;

  void setCarriedItems(CarriedItems source) { carriedItems_ = std::move(source); }

 private:
  engine::KeyValueStore& store_;
  engine::Diagnostics& diagnostics_;
  const EscapeEventDataManager& events_;
  std::unique_ptr<GameSaveData> gameSaveData_;
  CarriedItems carriedItems_;
};

}  // namespace game
