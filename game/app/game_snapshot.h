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
///   stored text, or null}.
void addGameSnapshot(engine::World& world, nlohmann::json& snapshot);

}  // namespace game
