/*
 * Pops up an item's name: `show` switches the text and its background on and starts the animation,
 * and the `animeEnd` handler switches both off again.
 */
#include "game/game_ui/item_name_common.h"

#include "engine/animation/animation_player.h"
#include "engine/component_registry.h"
#include "engine/ui.h"

namespace game {

void ItemNameCommon::describeFields(engine::FieldBinder<ItemNameCommon>& fields) {
  fields.field("mesText", &ItemNameCommon::mesText)
      .field("mesBackImg", &ItemNameCommon::mesBackImg);
}

const engine::HandlerTable* ItemNameCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&ItemNameCommon::animeEnd>("animeEnd"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

void ItemNameCommon::show(const std::string& name) {
  if (engine::GameObject* back = mesBackImg.get()) {
    back->setActive(true);
  }
  if (engine::GameObject* text = mesText.get()) {
    text->setActive(true);
    if (auto* label = text->getComponent<engine::Text>()) {
      label->text = name;
    }
  }
  if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
    // `Act1` is requested last, so it is the clip left playing, also when a new name arrives while
    // the popup is up.
    player->play("Default");
    player->play("Act1");
  }
}

// The label keeps its text while hidden; the next `show` overwrites it.
void ItemNameCommon::animeEnd() {
  if (engine::GameObject* text = mesText.get()) {
    text->setActive(false);
  }
  if (engine::GameObject* back = mesBackImg.get()) {
    back->setActive(false);
  }
}

}  // namespace game
