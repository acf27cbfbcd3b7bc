#include "game/app/game_state.h"

#include "engine/world.h"
#include "game/core/game_save_data.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"

namespace game {

namespace {

void appendNumber(std::string& out, long long value) {
  out += std::to_string(value);
  out += ' ';
}

void appendString(std::string& out, std::string_view text) {
  appendNumber(out, static_cast<long long>(text.size()));
  out += text;
  out += ' ';
}

}  // namespace

std::string gameStateText(engine::World& world) {
  std::string out;
  out += "scenes ";
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    appendString(out, scene.name);
  }
  out += "\nrecord ";
  MyAppCommon* root = MyAppCommon::m_instance.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  if (const GameSaveData* record = saves ? saves->gameSaveData() : nullptr) {
    appendNumber(out, record->startMapNo);
    appendNumber(out, record->nowBgmNo);
    appendNumber(out, record->clearFlag);
    appendNumber(out, record->trueFlag);
  } else {
    out += "none ";
  }
  out += "\ngame ";
  if (GameUICommon* ui = GameUICommon::of(world)) {
    appendNumber(out, static_cast<int>(ui->gameStatus()));
    appendNumber(out, ui->startMapNo());
    appendNumber(out, ui->nowPersonFlag() ? 1 : 0);
    appendNumber(out, ui->nowPersonNo());
    GameSceneCameraCommon* camera =
        ui->myCameraObj ? ui->myCameraObj->getComponent<GameSceneCameraCommon>() : nullptr;
    if (camera != nullptr) {
      appendNumber(out, camera->re_eventNo);
      appendNumber(out, camera->re_eventCount);
    } else {
      out += "nocamera ";
    }
    engine::GameObject* mapRoot = ui->nowMapObj.get();
    MapCommonBase* map = mapRoot ? mapRoot->getComponent<MapCommonBase>() : nullptr;
    if (map != nullptr) {
      appendString(out, map->countEventStr);
    } else {
      out += "nomap ";
    }
    out += "items ";
    appendNumber(out, static_cast<long long>(ui->getItemList.size()));
    for (const EscapeItemDataPtr& item : ui->getItemList) {
      appendNumber(out, item->itemId);
    }
    out += "equipped ";
    if (ui->equipItemData) {
      appendNumber(out, ui->equipItemData->itemId);
    } else {
      out += "none ";
    }
  } else {
    out += "none ";
  }
  out += "\nevents ";
  if (EscapeEventDataManager* table = root ? root->escapeEventDataManager() : nullptr) {
    for (const EscapeEventDataPtr& row : table->event_list) {
      if (row->saveFlag) {
        appendNumber(out, row->eventNo);
        appendNumber(out, row->eventCount);
      }
    }
  }
  out += '\n';
  return out;
}

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string gameStateChecksum(engine::World& world) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t hash = fnv1a64(gameStateText(world));
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i) {
    hex[static_cast<size_t>(i)] = kDigits[hash & 0xfu];
    hash >>= 4;
  }
  return hex;
}

}  // namespace game
