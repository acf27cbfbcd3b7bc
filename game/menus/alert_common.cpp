/*
 * Puts a yes/no question over the home screen, which it finds through `HomeCommon::h_instance`.
 * `awake` takes that screen's UI camera for the canvas and `start` sets the localized question.
 * Yes hands the confirmation to the home screen, and both answers end by destroying the overlay's
 * object.
 */
#include "game/menus/alert_common.h"

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/handlers.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/menus/home_common.h"
#include "game/menus/menu_ui.h"

namespace game {

namespace {
constexpr LocalizedText kAlertText{"データを消去して最初から始めますか？",
                                   "You have a saved data.Start new game?"};
}

void AlertCommon::describeFields(engine::FieldBinder<AlertCommon>& fields) {
  fields.field("alertText", &AlertCommon::alertText).field("myCanvas", &AlertCommon::myCanvas);
}

const engine::HandlerTable* AlertCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&AlertCommon::onYesBtn>("onYesBtn"),
      engine::bindHandler<&AlertCommon::onNoBtn>("onNoBtn"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void AlertCommon::awake() {
  engine::GameObject* canvasObject = myCanvas.get();
  HomeCommon* home = HomeCommon::h_instance.get();
  engine::GameObject* cameraObject = home ? home->uiCameraObj.get() : nullptr;
  // With either object missing the canvas keeps the camera it has; the text and the buttons do not
  // depend on it.
  if (canvasObject == nullptr || cameraObject == nullptr) {
    return;
  }
  if (auto* canvas = canvasObject->getComponent<engine::Canvas>()) {
    canvas->worldCamera = engine::Ref<engine::Camera>(cameraObject->getComponent<engine::Camera>());
  }
}

void AlertCommon::start() {
  setObjectText(alertText, localized(world(), kAlertText));
}

void AlertCommon::onYesBtn() {
  if (HomeCommon* home = HomeCommon::h_instance.get()) {
    // The home screen ignores this call while a fade is already running, so a repeated Yes starts
    // no second game.
    home->onBtn1AlertAfter();
  }
  world().destroy(gameObject());
}

void AlertCommon::onNoBtn() {
  world().destroy(gameObject());
}

}  // namespace game
