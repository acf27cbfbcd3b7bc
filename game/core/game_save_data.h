#pragma once

#include <cstdint>
#include <vector>

namespace game {

/// The saved game. Made by the JSON reader it starts with every integer 0 and no list entries;
/// `GameSaveDataManager::initSavedata` gives a fresh game's values.
class GameSaveData {
 public:
  std::int32_t startMapNo = 0;
  /// One {eventNo, eventCount} pair per current event row at the last save point, table order.
  std::vector<std::vector<std::int32_t>> eventSaveList;
  /// The `itemId` of every carried item at the last save point, in carried order.
  std::vector<std::int32_t> itemSaveList;
  std::int32_t nowBgmNo = 0;
  std::int32_t clearFlag = 0;
  std::int32_t trueFlag = 0;

  bool operator==(const GameSaveData&) const = default;
};

}  // namespace game
