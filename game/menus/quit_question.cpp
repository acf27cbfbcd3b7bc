/*
 * Each frame an unanswered back key turns the panel on, unless the home screen is fading. The two
 * button handlers, found by name through the handler table, turn it off again, and yes then also
 * asks the world's services to quit.
 */
#include "game/menus/quit_question.h"

#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/world.h"
#include "game/menus/home_common.h"
#include "game/menus/menu_ui.h"

namespace game {

void QuitQuestion::describeFields(engine::FieldBinder<QuitQuestion>& fields) {
  fields.field("panel", &QuitQuestion::panel);
}

const engine::HandlerTable* QuitQuestion::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&QuitQuestion::onYesBtn>("onYesBtn"),
      engine::bindHandler<&QuitQuestion::onNoBtn>("onNoBtn"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void QuitQuestion::update() {
  if (!world().input().keyUnanswered(engine::Key::Back)) {
    return;
  }
  // A missing home screen counts as not fading, so the question can still open.
  const HomeCommon* home = HomeCommon::h_instance.get();
  if (home != nullptr && home->nowFade) {
    return;
  }
  setObjectActive(panel, true);
}

void QuitQuestion::onYesBtn() {
  setObjectActive(panel, false);
  world().services().requestQuit();
}

void QuitQuestion::onNoBtn() {
  setObjectActive(panel, false);
}

}  // namespace game
