#include "game/game_ui/game_touch_mark.h"

#include "engine/world.h"

namespace game {

void GameTouchMark::animeEnd() {
  world().destroy(gameObject());
}

const engine::HandlerTable* GameTouchMark::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&GameTouchMark::animeEnd>("animeEnd"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

}  // namespace game
