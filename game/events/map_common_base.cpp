/*
 * Hands the screen over from one map to the next and drives the new map's event objects through
 * `eventList`. `awake()` deals with the game screen, and `start()` later runs events through the
 * same `onEventTap()` that a player's tap reaches. `applyViewRule()` reads each current row
 * afresh, so the colliders it sets match the rows and the open view at the time of the call.
 */
#include "game/events/map_common_base.h"

#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "game/content/escape_event_data_manager.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/game_ui/map_ease_in.h"
#include "game/root/my_app_common.h"

namespace game {

void MapCommonBase::describeFields(engine::FieldBinder<MapCommonBase>& fields) {
  fields.field("eventList", &MapCommonBase::eventList)
      .field("thisMapNo", &MapCommonBase::thisMapNo)
      .field("dammyCameraObj", &MapCommonBase::dammyCameraObj);
}

void MapCommonBase::awake() {
  GameUICommon* ui = GameUICommon::of(world());
  if (ui != nullptr) {
    // The comparison with its own object keeps a map that is already registered from destroying
    // itself. With no earlier map, the ease is skipped too.
    if (engine::GameObject* previous = ui->nowMapObj.get();
        previous != nullptr && previous != &gameObject()) {
      world().destroy(*previous);
      easeInNewMap();
    }
    ui->nowMapObj = engine::Ref<engine::GameObject>(&gameObject());
  }
  if (engine::GameObject* placeholder = dammyCameraObj.get()) {
    world().destroy(*placeholder);
  }
  countEventStr.clear();
  if (ui != nullptr) {
    ui->dispMoveBackBtn();
  }
}

void MapCommonBase::easeInNewMap() {
  // Found once per map change, never in a steady frame.
  std::vector<MapEaseIn*> eases;
  world().findComponents(eases);
  for (MapEaseIn* ease : eases) {
    ease->begin();
  }
}

void MapCommonBase::start() {
  MyAppCommon* root = MyAppCommon::m_instance.get();
  EscapeEventDataManager* events = root ? root->escapeEventDataManager() : nullptr;
  if (events == nullptr) {
    return;
  }
  for (size_t k = 0; k < eventList.size(); ++k) {
    engine::GameObject* object = eventList[k].get();
    EventSpriteCommon* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
    if (sprite == nullptr) {
      continue;
    }
    // The row is read just before its own tap, so an event that an earlier entry has moved on is
    // judged by its new row.
    EscapeEventDataPtr current = events->getEventDataSaveFlag(sprite->myEventNo);
    if (current && current->eventStatus == DefinesCommon::MAIN_EVENT_START) {
      sprite->onEventTap();
    }
  }
}

void MapCommonBase::applyViewRule(EscapeEventDataManager& events, const OpenView& view) {
  for (const engine::Ref<engine::GameObject>& ref : eventList) {
    engine::GameObject* object = ref.get();
    EventSpriteCommon* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
    if (sprite == nullptr) {
      continue;
    }
    EscapeEventDataPtr current = events.getEventDataSaveFlag(sprite->myEventNo);
    // An event without a current row ends up with its colliders disabled, and a row of kind 9
    // gives false whichever view is open.
    const bool enabled =
        current && viewRuleAllows(current->eventStatus, sprite->mapOrPerson, &view);
    for (const auto& component : object->components()) {
      if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) {
        box->setEnabled(enabled);
      }
    }
  }
}

}  // namespace game
