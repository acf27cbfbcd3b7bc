#include "game/app/game_components.h"

#include "engine/component_registry.h"
#include "game/app/my_app_common.h"
#include "game/audio/my_audio_play_manager.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add<MyAppCommon>("MyAppCommon");
  registry.add<MyAudioPlayManager>("MyAudioPlayManager");
}

}  // namespace game
