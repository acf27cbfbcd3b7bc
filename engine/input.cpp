#include "engine/input.h"

#include "engine/collider.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

void Input::process(World& world) {
  down_ = false;
  up_ = false;
  // Swap so that events queued by handlers wait for the next frame.
  current_.swap(queue_);
  queue_.clear();
  for (const PointerEvent& event : current_) {
    position_ = event.position;
    switch (event.kind) {
      case PointerEvent::Kind::Move:
        break;
      case PointerEvent::Kind::Press: {
        down_ = true;
        held_ = true;
        pressedButton_.reset();
        if (Graphic* graphic = raycastUI(world, event.position)) {
          pressedButton_ = Ref<Button>(buttonFor(*graphic));
          break;
        }
        world.deliverTap(event.position);
        break;
      }
      case PointerEvent::Kind::Release: {
        up_ = true;
        held_ = false;
        Button* pressed = pressedButton_.get();
        pressedButton_.reset();
        if (pressed == nullptr) {
          break;
        }
        Graphic* graphic = raycastUI(world, event.position);
        if (graphic != nullptr && buttonFor(*graphic) == pressed && pressed->interactable &&
            pressed->isActiveAndEnabled()) {
          world.guardedClick(*pressed);
        }
        break;
      }
    }
  }
  current_.clear();
}

}  // namespace engine
