#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the animation components under the names scene files use: `AnimationPlayer` as
/// "Animation" and `Animator` as "Animator".
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
