#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class MyAudioPlayManager;

/// A decorative map object whose animations play event sounds.
class ObjSpriteCommon : public engine::Component {
 public:
  engine::Ref<MyAudioPlayManager> myAudioPlayManager;

  /// Event sound `se_no` (called by the object's animations).
  void objEventSePlay(int se_no);
  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
};

}  // namespace game
