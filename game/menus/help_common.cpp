/*
 * Hides the object it sits on when "onCloseBtn" is called; the object is not destroyed, so
 * `InfoCommon::onInfoBtn3` can show the panel again.
 */
#include "game/menus/help_common.h"

#include "engine/game_object.h"
#include "engine/handlers.h"

namespace game {

const engine::HandlerTable* HelpCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&HelpCommon::onCloseBtn>("onCloseBtn"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void HelpCommon::onCloseBtn() {
  gameObject().setActive(false);
}

}  // namespace game
