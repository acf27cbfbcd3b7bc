/*
 * Decides once, when the object starts, whether its collider is outlined and in which colour. The
 * view number is read from the object's `EventSpriteCommon`; the drawing is left to a
 * `ColliderVisualizer` added to the same object.
 */
#include "game/debug/col_visual.h"

#include "engine/component_registry.h"
#include "engine/world.h"
#include "game/debug/collider_visualizer.h"
#include "game/events/event_sprite_common.h"

namespace game {

void ColVisual::describeFields(engine::FieldBinder<ColVisual>& fields) {
  fields.field("MY_DEBUG_MODE", &ColVisual::MY_DEBUG_MODE);
}

void ColVisual::start() {
  if (MY_DEBUG_MODE != 1) {
    setEnabled(false);
    return;
  }
  using Type = ColliderVisualizer::VisualizerColorType;
  const EventSpriteCommon* event = gameObject().getComponent<EventSpriteCommon>();
  auto& visualizer = gameObject().addComponent<ColliderVisualizer>();
  Type colour = Type::Red;
  // Without an `EventSpriteCommon` the view counts as 0, which, like any number outside 1 to 5,
  // keeps red.
  switch (event ? event->mapOrPerson : 0) {
    case 1:
      colour = Type::Blue;
      break;
    case 2:
      colour = Type::Green;
      break;
    case 3:
      colour = Type::yellow;
      break;
    case 4:
      colour = Type::maroon;
      break;
    case 5:
      colour = Type::purple;
      break;
    default:
      break;
  }
  visualizer.Initialize(colour, "", 36);
}

}  // namespace game
