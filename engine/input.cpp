/*
 * Carries out a frame's queued pointer events, then its keys, ending in button clicks or taps on
 * the world, and tells which button looks pressed. A press remembers its button, and a release
 * clicks only that same button. The down and up flags are reset on each call, while the held state
 * and the pressed button last across frames.
 */
#include "engine/input.h"

#include "engine/collider.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

void Input::process(World& world) {
  // A press and a release queued for the same frame leave both flags true.
  down_ = false;
  up_ = false;
  // Swap so that events queued by handlers wait for the next frame.
  current_.swap(queue_);
  queue_.clear();
  for (const PointerEvent& event : current_) {
    position_ = event.position;
    switch (event.kind) {
      case PointerEvent::Kind::Move:
        // A finger that slides off a held button lets its pressed look go; back on, it returns.
        if (Button* pressed = pressedButton_.get(); pressed != nullptr && held_) {
          Graphic* graphic = raycastUI(world, event.position);
          pressedOver_ = graphic != nullptr && buttonFor(*graphic) == pressed;
        }
        break;
      case PointerEvent::Kind::Press: {
        down_ = true;
        held_ = true;
        pressedButton_.reset();
        pressedOver_ = false;
        if (Graphic* graphic = raycastUI(world, event.position)) {
          pressedButton_ = Ref<Button>(buttonFor(*graphic));
          pressedOver_ = true;
          // Leaving here for any graphic hit, whatever `buttonFor` finds, keeps a press on the UI
          // from also tapping the world behind it.
          break;
        }
        world.deliverTap(event.position);
        break;
      }
      case PointerEvent::Kind::Release: {
        up_ = true;
        held_ = false;
        Button* pressed = pressedButton_.get();
        // Cleared before the click, so a handler that asks for the held button already gets none.
        pressedButton_.reset();
        pressedOver_ = false;
        if (pressed == nullptr) {
          break;
        }
        Graphic* graphic = raycastUI(world, event.position);
        // Checked at the release, since the button may have been disabled after the press.
        if (graphic != nullptr && buttonFor(*graphic) == pressed && pressed->interactable &&
            pressed->isActiveAndEnabled()) {
          world.guardedClick(*pressed);
        }
        break;
      }
    }
  }
  current_.clear();

  unanswered_ = 0;
  currentKeys_.swap(keys_);
  keys_.clear();
  for (Key key : currentKeys_) {
    const char* name = key == Key::Back ? "back" : "continue";
    // Looked up key by key, so a second key sees the screen as the first one's click left it.
    Button* target = keyShortcutTarget(world, key);
    InputRecord entry{world.frameCount(), "key", name, {}};
    if (target != nullptr) {
      entry.handlers.push_back(World::pathOf(target->gameObject()));
    }
    // Recorded before the click, so the key comes ahead of anything the click records.
    record(std::move(entry));
    if (target == nullptr) {
      unanswered_ |= keyBit(key);
      continue;
    }
    world.guardedClick(*target);
  }
  currentKeys_.clear();
}

const Button* Input::heldButton() const {
  const Button* pressed = pressedButton_.get();
  if (pressed == nullptr || !held_ || !pressedOver_ || !pressed->interactable ||
      !pressed->isActiveAndEnabled()) {
    return nullptr;
  }
  return pressed;
}

Color pressedLook(const Graphic& graphic, const Input& input) {
  const Button* held = input.heldButton();
  // Only a graphic on the button's own object darkens; a label on a child object keeps its tint.
  if (held == nullptr || &held->gameObject() != &graphic.gameObject()) {
    return graphic.tint;
  }
  return {graphic.tint.r * kPressedShade, graphic.tint.g * kPressedShade,
          graphic.tint.b * kPressedShade, graphic.tint.a};
}

}  // namespace engine
