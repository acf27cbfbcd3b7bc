/*
 * Describes the running game as JSON by looking up live objects and copying out their values.
 * addGameSnapshot fills in the application root, the tables and the save itself, calls one helper
 * for the game screen and one for the open overlay, and ends with the checksum from game_state.
 * Tables, save and event rows are all reached through MyAppCommon::m_instance, so without a root
 * they come out null or empty. On the game screen a missing object gives a null, false or empty
 * value rather than a missing key, so a reader finds the same keys whenever a screen is up.
 */
#include "game/app/game_snapshot.h"

#include <cmath>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/game_state.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_touch_mark.h"
#include "game/game_ui/game_ui_common.h"
#include "game/game_ui/item_name_common.h"
#include "game/game_ui/map_ease_in.h"
#include "game/messages/hint_alert_common.h"
#include "game/messages/hint_common.h"
#include "game/messages/message_scene_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_json.h"
#include "game/save/json_mapper.h"

namespace game {

namespace {

// Null stands for no game screen at all. The root may be null too: then only the event list
// suffers, and stays an empty array.
nlohmann::json gameScreenSnapshot(engine::World& world, MyAppCommon* root) {
  GameUICommon* ui = GameUICommon::of(world);
  if (ui == nullptr) {
    return nullptr;
  }
  nlohmann::json game = nlohmann::json::object();
  game["gameStatus"] = static_cast<int>(ui->gameStatus());
  GameSaveData* record = ui->saveRecord();
  // Both branches are wrapped in nlohmann::json because the conditional needs one common type; a
  // default-built json is null. The same pattern serves the other optional values below.
  game["mapNo"] = record ? nlohmann::json(record->startMapNo) : nlohmann::json();
  engine::GameObject* mapRoot = ui->nowMapObj.get();
  game["map"] = mapRoot ? nlohmann::json(mapRoot->name()) : nlohmann::json();
  // The map's name comes from the object and countEventStr from its component, so a root without a
  // MapCommonBase still reports its name, with a null countEventStr.
  MapCommonBase* map = mapRoot ? mapRoot->getComponent<MapCommonBase>() : nullptr;
  game["countEventStr"] = map ? nlohmann::json(map->countEventStr) : nlohmann::json();
  game["nowPersonFlag"] = ui->nowPersonFlag();
  game["nowPersonNo"] = ui->nowPersonNo();
  GameSceneCameraCommon* camera =
      ui->myCameraObj ? ui->myCameraObj->getComponent<GameSceneCameraCommon>() : nullptr;
  game["camera"] =
      camera ? nlohmann::json({camera->re_eventNo, camera->re_eventCount}) : nlohmann::json();
  // Started as an explicit array so that carrying nothing gives [] and not null, which a
  // default-built json would give.
  nlohmann::json items = nlohmann::json::array();
  for (const EscapeItemDataPtr& item : ui->getItemList) {
    items.push_back(item->itemId);
  }
  game["items"] = std::move(items);
  game["equipped"] =
      ui->equipItemData ? nlohmann::json(ui->equipItemData->itemId) : nlohmann::json();
  game["page"] = ui->nowPageNo;
  game["pages"] = ui->maxPageNo;
  engine::Image* arrow = ui->r_arrow ? ui->r_arrow->getComponent<engine::Image>() : nullptr;
  // Rounded to six decimals so that float noise does not reach the JSON: an alpha of 0.1f widens
  // to about 0.1000000015, which becomes round(100000.0015) / 1e6 = 0.1. The ambient colour and
  // the map ease are treated alike.
  game["arrowAlpha"] =
      arrow ? nlohmann::json(std::round(arrow->tint.a * 1e6) / 1e6) : nlohmann::json();
  game["backButton"] = ui->moveBackBtn && ui->moveBackBtn->activeInHierarchy();
  game["hintButton"] = ui->hintBtn && ui->hintBtn->activeInHierarchy();
  const engine::RenderSettings& render = world.renderSettings();
  game["sky"] = render.skybox ? nlohmann::json(render.skybox->path) : nlohmann::json();
  const engine::Color ambient = render.ambientSkyColor;
  game["ambient"] = {std::round(ambient.r * 1e6) / 1e6, std::round(ambient.g * 1e6) / 1e6,
                     std::round(ambient.b * 1e6) / 1e6, std::round(ambient.a * 1e6) / 1e6};
  // Each link may be missing: the itemName object, its ItemNameCommon, the mesText object, its
  // Text. The text is reported whether or not it is on screen, so a reader has to look at
  // "visible" as well.
  ItemNameCommon* popup = ui->itemName ? ui->itemName->getComponent<ItemNameCommon>() : nullptr;
  engine::Text* text =
      popup && popup->mesText ? popup->mesText->getComponent<engine::Text>() : nullptr;
  game["popup"] = {{"text", text ? nlohmann::json(text->text) : nlohmann::json()},
                   {"visible", popup && popup->mesText && popup->mesText->activeInHierarchy()}};
  std::vector<MapEaseIn*> eases;
  world.findComponents(eases);
  // With several eases alive the first one found is reported; with none the value is 0, the same
  // as a fully transparent one.
  game["mapEase"] = eases.empty() ? 0.0 : std::round(eases.front()->alpha() * 1e6) / 1e6;
  std::vector<GameTouchMark*> marks;
  world.findComponents(marks);
  game["tapMarks"] = marks.size();
  nlohmann::json events = nlohmann::json::array();
  EscapeEventDataManager* table = root ? root->escapeEventDataManager() : nullptr;
  if (table != nullptr) {
    for (const EscapeEventDataPtr& row : table->event_list) {
      // An event can have several rows in the table, and saveFlag marks the one in force, so rows
      // without it are skipped.
      if (row->saveFlag) {
        // Two numbers in braces are appended as one nested array, such as [12, 3]. The list has to
        // be an array already for this.
        events.push_back({row->eventNo, row->eventCount});
      }
    }
  }
  game["events"] = std::move(events);
  return game;
}

// The open message or hint overlay: its kind, the line shown and the text typed so far.
nlohmann::json overlaySnapshot(engine::World& world) {
  // The order of the tests is the precedence: a message hides a hint from the snapshot, and a hint
  // hides the hint confirmation. Within one kind the last component found is taken.
  std::vector<MessageSceneCommon*> messages;
  world.findComponents(messages);
  if (!messages.empty()) {
    const MessageSceneCommon& m = *messages.back();
    return {{"kind", "message"},
            {"line", m.mesIndex + 1},
            {"lines", m.speak_text_list.size()},
            {"text", m.mesBox ? m.mesBox->text : std::string()},
            {"complete", m.mesDispFlag},
            {"cue", m.nextCue && m.nextCue->activeInHierarchy()}};
  }
  std::vector<HintCommon*> hints;
  world.findComponents(hints);
  if (!hints.empty()) {
    const HintCommon& h = *hints.back();
    return {{"kind", "hint"},
            {"line", h.mesIndex + 1},
            {"lines", h.hint_text_list.size()},
            {"text", h.mesBox ? h.mesBox->text : std::string()},
            {"complete", h.mesDispFlag},
            {"cue", h.nextCue && h.nextCue->activeInHierarchy()}};
  }
  std::vector<HintAlertCommon*> alerts;
  world.findComponents(alerts);
  if (!alerts.empty()) {
    return {{"kind", "hintAlert"}};
  }
  return nullptr;
}

}  // namespace

// Its keys are assigned, so values already under them are replaced while other keys in the
// snapshot stay.
void addGameSnapshot(engine::World& world, nlohmann::json& snapshot) {
  std::vector<MyAppCommon*> roots;
  // The count comes from a search of the world and the flags from m_instance, so a second root
  // shows up as a count of 2 even though one instance is read.
  world.findComponents(roots);
  MyAppCommon* root = MyAppCommon::m_instance.get();
  nlohmann::json rootJson = {{"count", roots.size()}};
  rootJson["loadGameFlag"] = root ? nlohmann::json(root->loadGameFlag) : nlohmann::json();
  rootJson["interstitialFlag"] = root ? nlohmann::json(root->interstitialFlag) : nlohmann::json();
  snapshot["root"] = std::move(rootJson);

  nlohmann::json tables = nlohmann::json::object();
  // Takes the manager and a pointer to its list member, so one lambda serves four unrelated
  // manager types. Null means that the table is not there, 0 that it is there without rows.
  auto rows = [root](auto* manager, auto member) -> nlohmann::json {
    if (root == nullptr || manager == nullptr) {
      return nullptr;
    }
    return (manager->*member).size();
  };
  tables["event"] =
      rows(root ? root->escapeEventDataManager() : nullptr, &EscapeEventDataManager::event_list);
  tables["item"] =
      rows(root ? root->escapeItemDataManager() : nullptr, &EscapeItemDataManager::item_list);
  tables["speak"] =
      rows(root ? root->escapeSpeakDataManager() : nullptr, &EscapeSpeakDataManager::speak_list);
  tables["hint"] =
      rows(root ? root->escapeHintDataManager() : nullptr, &EscapeHintDataManager::hint_list);
  snapshot["tables"] = std::move(tables);

  nlohmann::json save = nlohmann::json::object();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  save["key"] = saves ? nlohmann::json(saves->prefKey) : nlohmann::json();
  std::optional<std::string> stored;
  // With an empty key the store is not asked, and "stored" stays null.
  if (saves != nullptr && !saves->prefKey.empty()) {
    stored = world.store().getString(saves->prefKey);
  }
  save["stored"] = stored ? nlohmann::json(*stored) : nlohmann::json();
  GameSaveData* record = saves ? saves->gameSaveData() : nullptr;
  save["record"] = record ? nlohmann::json(JsonMapper::ToJson(*record)) : nlohmann::json();
  snapshot["save"] = std::move(save);
  snapshot["game"] = gameScreenSnapshot(world, root);
  snapshot["overlay"] = overlaySnapshot(world);
  // Computed from a fresh capture of the world, not from the JSON above, so the rounding done here
  // has no effect on it.
  snapshot["checksum"] = gameStateChecksum(world);
}

}  // namespace game
