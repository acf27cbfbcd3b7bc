#pragma once

#include <tuple>

#include "game/core/game_save_data.h"
#include "game/save/json_mapper.h"

namespace game {

/// The stored form of the saved game: the four integers first, then the two lists. A text
/// without one of the lists is not a saved game; a missing integer reads as 0.
template <>
struct JsonFields<GameSaveData> {
  static constexpr auto members() {
    return std::tuple{
        jsonField("startMapNo", &GameSaveData::startMapNo),
        jsonField("nowBgmNo", &GameSaveData::nowBgmNo),
        jsonField("clearFlag", &GameSaveData::clearFlag),
        jsonField("trueFlag", &GameSaveData::trueFlag),
        jsonRequiredField("eventSaveList", &GameSaveData::eventSaveList),
        jsonRequiredField("itemSaveList", &GameSaveData::itemSaveList),
    };
  }
};

}  // namespace game
