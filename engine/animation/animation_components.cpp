/*
 * Ties the two animation component classes to their scene-file names, so a registry given here can
 * create them.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/component_registry.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
  registry.add<AnimationPlayer>("Animation");
  registry.add<Animator>("Animator");
}

}  // namespace engine
