#pragma once

#include <string>
#include <string_view>

namespace game {

/// The game's shared constants: game status values and main event kinds.
struct DefinesCommon {
  // Game status: the value of the game screen's `gameStatus`.
  static constexpr int STAT_GAME_PLAY = 0;  ///< taps on the map are accepted
  static constexpr int STAT_GAME_EVENT = 1;  ///< an event, message or hint is running
  static constexpr int STAT_GAME_OTHERVIEW = 2;  ///< another view is open; never set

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
