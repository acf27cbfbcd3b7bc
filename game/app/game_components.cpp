#include "game/app/game_components.h"

#include "engine/component_registry.h"
#include "game/app/my_app_common.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add<MyAppCommon>("MyAppCommon");
}

}  // namespace game
