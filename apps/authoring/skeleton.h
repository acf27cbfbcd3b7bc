#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace authoring {

class ContentIndex;

/// The skeleton the code reserves, read from the tables the game runs on (the action script,
/// the camera return table, the nested person views, the back targets, the skies, the puzzle
/// tables and the rows the event code treats on its own), set beside what the content in
/// `index` provides. The JSON holds "maps" (per map number 1 to `game::kMapCount`, 16: its sky and
/// ambient light, its back target, whether it has a scene, and its reserved events), "anyMap"
/// (reserved events the code places on no map), and "gaps" (every reserved entry the content stages
/// wrongly or not at all, as "where: what").
///
/// Each event: "event", "maps" (the maps its camera states name), "roles", "entries" (each
/// {"states", "plays", "camera", "own", "sounds", "content"}), "returns" (the return table's
/// rows of the event) and "content" ({"rows": its states in the event table, "objects": the
/// map scene objects that carry it}).
nlohmann::json skeletonReport(ContentIndex& index);

/// The same report as a table a content author reads.
std::string skeletonText(const nlohmann::json& report);

}  // namespace authoring
