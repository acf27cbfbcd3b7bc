#pragma once

#include "engine/component.h"

namespace game {

/// Sits on the home screen's fade view and hands the end events of its fades back to the
/// home screen (`HomeCommon::h_instance`); nothing when there is no home screen.
class HomeFadeViewCommon : public engine::Component {
 public:
  /// End of "h_fade1": `startNewGame()`.
  void endFade1();
  /// End of "h_fade2": `startLoadGame()`.
  void endFade2();

  const engine::HandlerTable* handlerTable() const override;
};

}  // namespace game
