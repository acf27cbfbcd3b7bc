#pragma once

#include <string>
#include <string_view>

#include "game/core/event_kind.h"

namespace game {

/// What the game screen is doing (`GameUICommon::gameStatus()`); the values are those the
/// snapshots and the content tools show.
enum class GameStatus : int {
  STAT_GAME_PLAY = 0,  ///< taps on the map are accepted
  STAT_GAME_EVENT = 1,  ///< an event, message or hint is running
  STAT_GAME_OTHERVIEW = 2,  ///< another view is open; never set
};

/// The maps of the game, numbered 1 to `kMapCount`: each has a scene "Map<N>Scene", a sky and
/// a place in the back-target tree.
inline constexpr int kMapCount = 16;

/// The game's shared constants: game status values and main event kinds.
struct DefinesCommon {
  static constexpr GameStatus STAT_GAME_PLAY = GameStatus::STAT_GAME_PLAY;
  static constexpr GameStatus STAT_GAME_EVENT = GameStatus::STAT_GAME_EVENT;
  static constexpr GameStatus STAT_GAME_OTHERVIEW = GameStatus::STAT_GAME_OTHERVIEW;

  // Main event kinds: the event table's `eventStatus` (`EventKind`).
  static constexpr int MAIN_EVENT_NON = eventKindNumber(EventKind::None);
  static constexpr int MAIN_EVENT_COMMON = eventKindNumber(EventKind::Common);
  static constexpr int MAIN_EVENT_MOVEMAP = eventKindNumber(EventKind::MoveMap);
  static constexpr int MAIN_EVENT_GETITEM = eventKindNumber(EventKind::GetItem);
  static constexpr int MAIN_EVENT_USEITEM = eventKindNumber(EventKind::UseItem);
  static constexpr int MAIN_EVENT_MOVEPERSON = eventKindNumber(EventKind::MovePerson);
  static constexpr int MAIN_EVENT_COUNT = eventKindNumber(EventKind::Count);
  static constexpr int MAIN_EVENT_SCRIPTEVENT = eventKindNumber(EventKind::Script);
  static constexpr int MAIN_EVENT_SWITCH = eventKindNumber(EventKind::Switch);
  static constexpr int MAIN_EVENT_START = eventKindNumber(EventKind::Start);
  static constexpr int MAIN_EVENT_MESSAGE = eventKindNumber(EventKind::Message);
  static constexpr int MAIN_EVENT_MES_USEITEM = eventKindNumber(EventKind::MessageUseItem);
};

/// The scenes the game loads by name.
namespace scene_names {
inline constexpr std::string_view kHome = "HomeScene";
inline constexpr std::string_view kGame = "GameScene";
inline constexpr std::string_view kInfo = "InfoScene";
inline constexpr std::string_view kEnd = "EndScene";
inline constexpr std::string_view kAlert = "AlertScene";
inline constexpr std::string_view kHintAlert = "HintAlertScene";
inline constexpr std::string_view kHint = "HintScene";
inline constexpr std::string_view kMessage = "MessageScene";
inline constexpr std::string_view kMessageStory = "MessageStoryScene";

/// "Map" + the map number in decimal without leading zeros + "Scene".
std::string mapScene(int mapNo);
}  // namespace scene_names

}  // namespace game
