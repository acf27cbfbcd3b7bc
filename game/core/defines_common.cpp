/*
 * Builds a map's scene name from its number: 3 gives "Map3Scene".
 */
#include "game/core/defines_common.h"

namespace game::scene_names {

std::string mapScene(int mapNo) {
  return "Map" + std::to_string(mapNo) + "Scene";
}

}  // namespace game::scene_names
