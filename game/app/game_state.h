#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

/// What decides what can happen next in a game, written as one canonical text: the loaded
/// scenes in load order; the saved record's startMapNo, nowBgmNo, clearFlag and trueFlag (or
/// none); and while the game screen is up, its game status, map number, view (person flag and
/// number), the game camera's re_eventNo and re_eventCount, the map's sequence buffer, the
/// carried item ids in order and the equipped one; then every event's current row
/// (eventNo, eventCount) in table order. Two worlds with the same text offer the same moves.
/// Strings are written with their length first, so no name can be mistaken for a separator.
std::string gameStateText(engine::World& world);

/// The 64-bit FNV-1a hash of `bytes`.
std::uint64_t fnv1a64(std::string_view bytes);

/// `gameStateText` hashed with FNV-1a 64, as 16 lowercase hex digits: the same on every run
/// and machine for the same state (the snapshot's `checksum`).
std::string gameStateChecksum(engine::World& world);

}  // namespace game
