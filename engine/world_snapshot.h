#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class World;

/// The engine's part of a snapshot: "frame", "time" (seconds of game time), "scenes" (loaded
/// scene names in load order), "objects" (live objects), "diagnostics" (every recorded
/// diagnostic as {"where", "what"}), and "app" with "targetFrameRate", "vSyncCount" and
/// "language" ("ja" or "en").
nlohmann::json worldSnapshot(World& world);

/// The live objects of every loaded scene as a tree: a list of {"scene", "objects"}, each
/// object {"name", "active", "components": [type names], "children": [...]}, in creation order.
nlohmann::json objectTree(World& world);

}  // namespace engine
