#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The hint confirmation overlay of "HintAlertScene": asks whether to watch a rewarded
/// advertisement for a hint. Yes shows the advertisement (the hint comes with the reward);
/// no goes back to play. The game status is 1 while it is open.
class HintAlertCommon : public engine::Component {
 public:
  /// The overlay's canvas; drawn through the game screen's UI camera.
  engine::Ref<engine::GameObject> myCanvas;

  static void describeFields(engine::FieldBinder<HintAlertCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  void onYesBtn();
  void onNoBtn();

 protected:
  void awake() override;
  void start() override;

 private:
  void close();
};

/// Puts the canvas on `canvasObject` in front of the game screen's UI camera, when both exist.
void attachToUICamera(engine::GameObject* canvasObject);

}  // namespace game
