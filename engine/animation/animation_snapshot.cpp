/*
 * Takes the world's animation record, which also empties it for the next call.
 */
#include "engine/animation/animation_snapshot.h"

#include "engine/animation/animation_system.h"
#include "engine/world.h"

namespace engine {

nlohmann::json animationSnapshot(World& world) {
  return world.animation().takeRecord();
}

}  // namespace engine
