#pragma once

#include "engine/component.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The debug switch of an event object: with `MY_DEBUG_MODE` exactly 1 the object's collider
/// is outlined in the colour of its view (`ColliderVisualizer`); otherwise the switch disables
/// itself and nothing is drawn.
class ColVisual : public engine::Component {
 public:
  int MY_DEBUG_MODE = 0;

  static void describeFields(engine::FieldBinder<ColVisual>& fields);

 protected:
  void start() override;
};

}  // namespace game
