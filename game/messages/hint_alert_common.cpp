/*
 * An overlay that asks before an advertisement is shown and holds the game status while it is
 * open. Its canvas is tied to the game screen's UI camera first, then the status is set, and both
 * buttons end in the same closing step. The camera helper is a free function because the hint
 * overlay uses it too.
 */
#include "game/messages/hint_alert_common.h"

#include "engine/component_registry.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/my_ad_reward.h"
#include "game/core/defines_common.h"
#include "game/game_ui/game_ui_common.h"

namespace game {

void attachToUICamera(engine::GameObject* canvasObject) {
  // Any link of this chain may be missing, even the object itself; each lookup then yields null
  // and the canvas keeps its settings.
  GameUICommon* screen = canvasObject ? GameUICommon::of(canvasObject->world()) : nullptr;
  engine::GameObject* cameraObject = screen ? screen->uiCameraObj.get() : nullptr;
  engine::Camera* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
  engine::Canvas* canvas = canvasObject ? canvasObject->getComponent<engine::Canvas>() : nullptr;
  if (camera != nullptr && canvas != nullptr) {
    // Mode and camera change together, so the canvas is not switched to camera mode without a
    // camera.
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(camera);
  }
}

void HintAlertCommon::describeFields(engine::FieldBinder<HintAlertCommon>& fields) {
  fields.field("myCanvas", &HintAlertCommon::myCanvas);
}

const engine::HandlerTable* HintAlertCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&HintAlertCommon::onYesBtn>("onYesBtn"),
      engine::bindHandler<&HintAlertCommon::onNoBtn>("onNoBtn"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void HintAlertCommon::awake() {
  attachToUICamera(myCanvas.get());
}

void HintAlertCommon::start() {
  if (GameUICommon* screen = GameUICommon::of(world())) {
    screen->setGameStatus(GameStatus::STAT_GAME_EVENT);
  }
}

void HintAlertCommon::onYesBtn() {
  // A press that arrives after the overlay was destroyed must not show a second advertisement or
  // set the status again.
  if (isDestroyed()) {
    return;
  }
  // With no advertisement loaded nothing is shown, and no hint follows.
  if (MyAdReward* placement = MyAdReward::m_instance.get()) {
    placement->showRewardedVideo();
  }
  close();
}

void HintAlertCommon::onNoBtn() {
  if (!isDestroyed()) {
    close();
  }
}

void HintAlertCommon::close() {
  if (GameUICommon* screen = GameUICommon::of(world())) {
    screen->setGameStatus(GameStatus::STAT_GAME_PLAY);
  }
  world().destroy(gameObject());
}

}  // namespace game
