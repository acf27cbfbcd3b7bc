#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/game_ui/game_ui_common.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

class EventSpriteCommon;

/// The root of a map scene. At creation it destroys the map shown before, registers itself as
/// the game screen's `nowMapObj`, removes its placeholder camera, empties the sequence buffer
/// and sets the back button; when its scene starts it runs the map's start events (current
/// rows of kind 9) in list order.
class MapCommonBase : public engine::Component, public MapView {
 public:
  void applyViewRule(EscapeEventDataManager& events, const OpenView& view) override;
  /// The map's event objects, each carrying `EventSpriteCommon`; every walk over the map
  /// follows this order (set in the scene).
  std::vector<engine::Ref<engine::GameObject>> eventList;
  /// The sequence buffer: the digits entered on this map since it was shown.
  std::string countEventStr;
  /// The event object whose tap last passed the tap gate; may be empty.
  engine::Ref<EventSpriteCommon> checkEventSprite;
  /// The map's number; nothing reads it.
  int thisMapNo = 0;
  /// The map scene's placeholder camera, destroyed at creation.
  engine::Ref<engine::GameObject> dammyCameraObj;

  static void describeFields(engine::FieldBinder<MapCommonBase>& fields);

 protected:
  void awake() override;
  void start() override;

 private:
  /// Starts the game screen's ease into this map, which replaced another.
  void easeInNewMap();
};

}  // namespace game
