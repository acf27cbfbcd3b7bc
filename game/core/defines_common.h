#pragma once

#include <string>
#include <string_view>

namespace game {

/// What the game screen is doing (`GameUICommon::gameStatus()`); the values are those the
/// snapshots and the content tools show.
enum class GameStatus : int {
  STAT_GAME_PLAY = 0,  ///< taps on the map are accepted
  STAT_GAME_EVENT = 1,  ///< an event, message or hint is running
  STAT_GAME_OTHERVIEW = 2,  ///< another view is open; never set
};

/// The game's shared constants: game status values and main event kinds.
struct DefinesCommon {
  static constexpr GameStatus STAT_GAME_PLAY = GameStatus::STAT_GAME_PLAY;
  static constexpr GameStatus STAT_GAME_EVENT = GameStatus::STAT_GAME_EVENT;
  static constexpr GameStatus STAT_GAME_OTHERVIEW = GameStatus::STAT_GAME_OTHERVIEW;

  // Main event kinds: the event table's `eventStatus`.
  static constexpr int MAIN_EVENT_NON = 0;
  static constexpr int MAIN_EVENT_COMMON = 1;
  static constexpr int MAIN_EVENT_MOVEMAP = 2;
  static constexpr int MAIN_EVENT_GETITEM = 3;
  static constexpr int MAIN_EVENT_USEITEM = 4;
  static constexpr int MAIN_EVENT_MOVEPERSON = 5;
  static constexpr int MAIN_EVENT_COUNT = 6;
  static constexpr int MAIN_EVENT_SCRIPTEVENT = 7;
  static constexpr int MAIN_EVENT_SWITCH = 8;
  static constexpr int MAIN_EVENT_START = 9;
  static constexpr int MAIN_EVENT_MESSAGE = 10;
  static constexpr int MAIN_EVENT_MES_USEITEM = 11;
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
