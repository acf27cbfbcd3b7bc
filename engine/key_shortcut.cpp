#include "engine/key_shortcut.h"

#include <vector>

#include "engine/component_registry.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

void KeyShortcut::describeFields(FieldBinder<KeyShortcut>& fields) {
  fields.field("back", &KeyShortcut::back).field("advance", &KeyShortcut::advance);
}

Button* keyShortcutTarget(World& world, Key key) {
  // Looked for only when a key is pressed, never in a steady frame.
  std::vector<KeyShortcut*> shortcuts;
  world.findComponents(shortcuts);
  Button* best = nullptr;
  Canvas* bestLayer = nullptr;
  for (KeyShortcut* shortcut : shortcuts) {
    GameObject& object = shortcut->gameObject();
    Button* button = object.getComponent<Button>();
    if (!shortcut->answers(key) || !shortcut->enabled() || button == nullptr ||
        !button->interactable || !button->isActiveAndEnabled()) {
      continue;
    }
    Vec2 centre;
    if (!elementCentreOnScreen(object, centre)) {
      continue;
    }
    Graphic* top = raycastUI(world, centre);
    if (top == nullptr || buttonFor(*top) != button) {
      continue;
    }
    // Two uncovered controls: the one on the upper layer is the one in front.
    Canvas* layer = rootCanvasOf(top->gameObject());
    if (best == nullptr ||
        (layer != nullptr && bestLayer != nullptr && canvasLayerBelow(*bestLayer, *layer))) {
      best = button;
      bestLayer = layer;
    }
  }
  return best;
}

}  // namespace engine
