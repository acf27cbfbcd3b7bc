#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The overlay of "AlertScene" that asks before a new game replaces the saved one. Its canvas
/// renders with the home screen's UI camera. Yes starts the new game on the home screen; both
/// buttons remove the overlay's own object, so it can always be closed.
class AlertCommon : public engine::Component {
 public:
  /// The object carrying the question's text, and the one carrying the overlay's canvas.
  engine::Ref<engine::GameObject> alertText;
  engine::Ref<engine::GameObject> myCanvas;

  /// Confirms: `onBtn1AlertAfter()` on the home screen, then removes the overlay.
  void onYesBtn();
  /// Removes the overlay; the home screen is as before.
  void onNoBtn();

  static void describeFields(engine::FieldBinder<AlertCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace game
