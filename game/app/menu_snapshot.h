#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

/// Adds the menus' and the placements' part of a snapshot to `snapshot`:
/// - "home": null without a home screen, else {"nowFade", "newGameText", "loadGameText",
///   "continueShown" (the continue button and its line), "alert": null or the question shown};
/// - "info": null without an info screen, else {"soundText", "soundColor": [r, g, b, a],
///   "helpShown"};
/// - "ending": null without an ending screen, else {"arrangement": "true" or "normal",
///   "shown": the names of the fields whose objects are shown, in field order, "reviewText"};
/// - "placements": {"banner": whether the banner placement lives, "interstitial": null or
///   {"requested", "loaded"}, "rewarded": null or {"requested", "loaded"}}.
void addMenuSnapshot(engine::World& world, nlohmann::json& snapshot);

}  // namespace game
