#pragma once

#include "engine/component.h"

namespace game {

/// Sits on the info screen's help panel and closes it.
class HelpCommon : public engine::Component {
 public:
  /// Hides the help panel's own object.
  void onCloseBtn();

  const engine::HandlerTable* handlerTable() const override;
};

}  // namespace game
