#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the engine's own component types under the names scene files use. Every world
/// does this when it is made.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
