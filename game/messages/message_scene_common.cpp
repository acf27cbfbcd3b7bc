/*
 * Finds the tapped event through the current map, looks up its dialogue by event and message
 * number, and feeds the ordered lines to the shared typing code. Each new line also sets the text
 * colour and the background. After the last line the event is looked up again and, depending on
 * its status, told to carry on.
 */
#include "game/messages/message_scene_common.h"

#include "engine/component_registry.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"

namespace game {

void MessageSceneCommon::describeFields(engine::FieldBinder<MessageSceneCommon>& fields) {
  fields.field("mesText", &MessageSceneCommon::mesText)
      .field("mesBack1", &MessageSceneCommon::mesBack1)
      .field("mesBack2", &MessageSceneCommon::mesBack2)
      .field("nextCue", &MessageSceneCommon::nextCue);
}

const engine::HandlerTable* MessageSceneCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&MessageSceneCommon::onTouchBack>("onTouchBack"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

engine::Color MessageSceneCommon::rgb(int red, int green, int blue) {
  // Components are divided by 255 without clamping: (0, 230, 255) becomes 0, about 0.902 and 1.
  return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
          static_cast<float>(blue) / 255.0f, 1.0f};
}

EventSpriteCommon* MessageSceneCommon::tappedEvent() const {
  // The chain runs from game screen to current map to the event that map holds as checked. It is
  // followed anew on each call, so an event or map that is gone by the last line gives null here,
  // not a stale pointer.
  GameUICommon* screen = GameUICommon::of(world());
  engine::GameObject* map = screen ? screen->nowMapObj.get() : nullptr;
  MapCommonBase* root = map ? map->getComponent<MapCommonBase>() : nullptr;
  return root ? root->checkEventSprite.get() : nullptr;
}

void MessageSceneCommon::start() {
  holdGame();
  int eventNo = 0;
  int idNo = 0;
  EventSpriteCommon* event = tappedEvent();
  if (event != nullptr && event->event_data) {
    const EscapeEventData& row = *event->event_data;
    eventNo = row.eventNo;
    // A message-or-use event keeps the number of its message in id2No; the others keep it in idNo.
    idNo = row.eventStatus == DefinesCommon::MAIN_EVENT_MES_USEITEM ? row.id2No : row.idNo;
  } else {
    // Only reported: the lookup goes on with event 0 and message 0, and the overlay still opens
    // and can be closed by a tap.
    world().diagnostics().report(world().describeObject(gameObject()) + ", MessageSceneCommon",
                                 "no tapped event object to take the message from");
  }
  std::vector<EscapeSpeakDataPtr> rows;
  if (MyAppCommon* app = MyAppCommon::m_instance.get();
      app != nullptr && app->escapeSpeakDataManager() != nullptr) {
    rows = app->escapeSpeakDataManager()->getEventSpeakList(eventNo, idNo);
  }
  speak_text_list = orderLines(
      rows, world().diagnostics(),
      "CsvFile/SpeakList message " + std::to_string(eventNo) + "/" + std::to_string(idNo));
  if (speak_text_list.empty()) {
    auto fallback = std::make_shared<EscapeSpeakData>();
    fallback->event_no = eventNo;
    fallback->id_no = idNo;
    fallback->count_no = 1;
    fallback->sentence = localized(world(), kNoTextLine);
    speak_text_list.push_back(std::move(fallback));
  }
  beginLines(mesText.get());
}

bool MessageSceneCommon::mesChange() {
  if (mesIndex >= static_cast<int>(speak_text_list.size())) {
    return false;
  }
  const EscapeSpeakData& line = *speak_text_list[static_cast<size_t>(mesIndex)];
  dispMessage = line.sentence;
  if (engine::Text* box = mesBox.get()) {
    // Colour 1 is light blue and 2 is green; any other number, 0 included, gives white.
    box->setColor(line.color_no == 1   ? rgb(0, 230, 255)
                  : line.color_no == 2 ? rgb(0, 255, 0)
                                       : rgb(255, 255, 255));
  }
  // Only the value 1 selects the second background; every other value shows the first. Both are
  // set for each line, since the previous line may have used the other one.
  const bool second = line.back_img_no == 1;
  if (engine::GameObject* back1 = mesBack1.get()) {
    back1->setActive(!second);
  }
  if (engine::GameObject* back2 = mesBack2.get()) {
    back2->setActive(second);
  }
  mesDispFlag = false;
  return true;
}

void MessageSceneCommon::linesDone() {
  // Runs after the status is back to play and before this overlay is destroyed. A message-or-use
  // event is left out, so reading its message does not set off its action.
  if (EventSpriteCommon* event = tappedEvent();
      event != nullptr && event->event_data &&
      event->event_data->eventStatus != DefinesCommon::MAIN_EVENT_MES_USEITEM) {
    event->actionCheck();
  }
}

}  // namespace game
