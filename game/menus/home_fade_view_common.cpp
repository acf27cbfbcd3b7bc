/*
 * Forwards the two fade end events to the home screen, so that the game scene loads once the
 * animation is over. The home screen is looked up at each event and not stored, so an event that
 * finds none does nothing.
 */
#include "game/menus/home_fade_view_common.h"

#include "engine/handlers.h"
#include "game/menus/home_common.h"

namespace game {

const engine::HandlerTable* HomeFadeViewCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&HomeFadeViewCommon::endFade1>("endFade1"),
      engine::bindHandler<&HomeFadeViewCommon::endFade2>("endFade2"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void HomeFadeViewCommon::endFade1() {
  if (HomeCommon* home = HomeCommon::h_instance.get()) {
    home->startNewGame();
  }
}

void HomeFadeViewCommon::endFade2() {
  if (HomeCommon* home = HomeCommon::h_instance.get()) {
    home->startLoadGame();
  }
}

}  // namespace game
