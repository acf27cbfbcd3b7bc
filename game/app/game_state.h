#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "game/core/game_save_data.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

/// What decides what can happen next in a game: the one definition the snapshot's checksum,
/// the content tools' state keys and their restore all read. Time, the item bar's page, tap
/// marks, texts on screen and advertisements are left out: they do not change which moves the
/// game offers.
struct GameStateCapture {
  /// The game screen's part, while one is up.
  struct Screen {
    /// The game status (0 play, 1 event).
    int gameStatus = 0;
    /// The number of the map scene the map root comes from; 0 for none.
    int mapNo = 0;
    bool person = false;
    int personNo = 0;
    /// Whether the game camera is there; its opening pair and its pose (the pose decides what
    /// a tap can reach).
    bool camera = false;
    int cameraEvent = 0;
    int cameraCount = 0;
    engine::Vec3 cameraPosition;
    engine::Quat cameraRotation;
    /// Whether a map root is shown; its sequence buffer; per object of its event list, 1 when
    /// it is active and 2 when a box collider of it takes taps.
    bool map = false;
    std::string buffer;
    std::vector<std::uint8_t> objects;
    /// The carried item ids in pick-up order, and the equipped one (0 for none).
    std::vector<std::int32_t> items;
    std::int32_t equipped = 0;

    bool operator==(const Screen&) const = default;
  };

  /// The loaded scenes' names in load order.
  std::vector<std::string> scenes;
  /// The saved record in memory (map, music, flags and the lists of the last save point); none
  /// without one.
  std::optional<GameSaveData> record;
  std::optional<Screen> screen;
  /// The table index of every event's current row, in table order.
  std::vector<std::uint32_t> rows;

  bool operator==(const GameStateCapture&) const = default;
};

/// What decides what can happen next in `world` now.
GameStateCapture captureGameState(engine::World& world);

/// Puts `state`, captured at rest, into `world`'s game, the way a continue does: the game
/// screen is brought up from the record in memory if it is not, the state's map loaded if
/// another is shown, the record, the events' current rows and the carried items set as a
/// continue sets them; then the few things a continue does not carry: the game status, the
/// view, the camera's opening pair and pose, the sequence buffer, and which event objects are
/// shown and take taps. Every clip then runs to its last frame (poses decide what a tap can
/// reach).
///
/// `untilRest` runs the game's frames (one at least) until it comes to rest, and says whether
/// it did; it is called after a scene is loaded. Returns empty when the world's capture equals
/// `state` afterwards, else what differs.
std::string restoreGameState(engine::World& world, const GameStateCapture& state,
                             const std::function<bool()>& untilRest);

/// The parts in which two captures differ, named for a report ("map", "camera pose", ...);
/// empty when they are equal.
std::string gameStateDifferences(const GameStateCapture& a, const GameStateCapture& b);

/// `state` written as one canonical text: the loaded scenes in load order; the saved record's
/// startMapNo, nowBgmNo, clearFlag, trueFlag and lists (or none); while the game screen is up,
/// its game status, map, view (person flag and number), the game camera's opening pair and
/// pose, the sequence buffer, the event objects' shown and tappable marks, the carried item ids
/// in order and the equipped one; then the table index of every event's current row, in table
/// order. Strings are written with their length first, so no name can be mistaken for a
/// separator; the pose as the bits of its numbers.
std::string gameStateText(const GameStateCapture& state);
/// `gameStateText` of `captureGameState(world)`.
std::string gameStateText(engine::World& world);

/// The 64-bit FNV-1a hash of `bytes`.
std::uint64_t fnv1a64(std::string_view bytes);

/// `gameStateText` hashed with FNV-1a 64, as 16 lowercase hex digits: the same on every run
/// and machine for the same state (the snapshot's `checksum`).
std::string gameStateChecksum(engine::World& world);

/// Whether `object` is shown and one of its box colliders takes taps (what the capture records
/// of an event object, and what a player can tap).
bool takesTaps(const engine::GameObject& object);

/// The number of the map scene `name` names ("Map7Scene" gives 7); 0 for any other name.
int mapNoOfScene(std::string_view name);

}  // namespace game
