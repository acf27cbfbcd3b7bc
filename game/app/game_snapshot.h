#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

/// Adds the game's part of a snapshot to `snapshot`:
/// - "root": {"count": live application roots, "loadGameFlag", "interstitialFlag"} (null
///   values when there is no root);
/// - "tables": {"event", "item", "speak", "hint"}: rows loaded in each table;
/// - "save": {"key", "stored": the stored text or null, "record": the record in memory as its
///   stored text, or null};
/// - "game": the game screen, or null when none is up: {"gameStatus", "mapNo" (the record's
///   startMapNo), "map" (the map root's name), "countEventStr", "nowPersonFlag", "nowPersonNo",
///   "camera" ([re_eventNo, re_eventCount]), "items" (carried itemIds in order), "equipped"
///   (itemId or null), "page", "pages", "arrowAlpha", "backButton", "sky" (material path or
///   null), "ambient" ([r, g, b, a]), "popup" ({"text", "visible"}), "tapMarks" (live marks),
///   "events" ([eventNo, eventCount] of every current row, table order)};
/// - "overlay": the open message, hint or hint confirmation, or null;
/// - "checksum": `gameStateChecksum` of the world.
void addGameSnapshot(engine::World& world, nlohmann::json& snapshot);

}  // namespace game
