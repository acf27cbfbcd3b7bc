#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers every component type of the game, and the engine types its scenes use
/// ("AudioSource"), under the names scene files use for them.
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
