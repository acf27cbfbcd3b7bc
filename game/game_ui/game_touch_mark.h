#pragma once

#include "engine/component.h"

namespace game {

/// On the tap mark template: the copy made for a touch removes itself when its animation's
/// end event calls `animeEnd`.
class GameTouchMark : public engine::Component {
 public:
  /// Destroys this mark's object.
  void animeEnd();
  const engine::HandlerTable* handlerTable() const override;
};

}  // namespace game
