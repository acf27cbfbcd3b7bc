#pragma once

#include "engine/component.h"
#include "engine/handlers.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
class GameObject;
}  // namespace engine

namespace game {

/// The home screen's question before quitting: the back key (Escape, a phone's back key) on the
/// home screen, when no other control of the screen takes it, opens `panel`; its yes button
/// ends the application, its no button (and the back key again) closes it. Nothing is saved on
/// the way out: progress is saved at the game's save points. Keys are ignored while a start or
/// continue fade runs.
class QuitQuestion : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;

  static void describeFields(engine::FieldBinder<QuitQuestion>& fields);
  const engine::HandlerTable* handlerTable() const override;

  void onYesBtn();
  void onNoBtn();

 protected:
  void update() override;
};

}  // namespace game
