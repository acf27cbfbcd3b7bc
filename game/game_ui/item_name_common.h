#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The item name popup: shows the name of the item just equipped, and hides its text and
/// background when the end event of its state "Act1" calls `animeEnd`. The popup object and
/// its animation player stay.
class ItemNameCommon : public engine::Component {
 public:
  /// The text object with the name.
  engine::Ref<engine::GameObject> mesText;
  /// The background.
  engine::Ref<engine::GameObject> mesBackImg;

  static void describeFields(engine::FieldBinder<ItemNameCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// Shows text and background with `name` and plays "Default" and then "Act1".
  void show(const std::string& name);
  /// Hides the text and the background.
  void animeEnd();
};

}  // namespace game
