#include "game/content/escape_event_data_manager.h"

namespace game {

EscapeEventDataManager::EscapeEventDataManager(const engine::Resources& resources,
                                               engine::Diagnostics& diagnostics)
    : resources_(resources), diagnostics_(diagnostics) {}

}  // namespace game
