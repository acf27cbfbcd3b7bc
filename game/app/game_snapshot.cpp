#include "game/app/game_snapshot.h"

#include <vector>

#include "engine/world.h"
#include "game/app/my_app_common.h"
#include "game/save/game_save_data_json.h"
#include "game/save/json_mapper.h"

namespace game {

void addGameSnapshot(engine::World& world, nlohmann::json& snapshot) {
  std::vector<MyAppCommon*> roots;
  world.findComponents(roots);
  MyAppCommon* root = MyAppCommon::m_instance.get();
  nlohmann::json rootJson = {{"count", roots.size()}};
  rootJson["loadGameFlag"] = root ? nlohmann::json(root->loadGameFlag) : nlohmann::json();
  rootJson["interstitialFlag"] = root ? nlohmann::json(root->interstitialFlag) : nlohmann::json();
  snapshot["root"] = std::move(rootJson);

  nlohmann::json tables = nlohmann::json::object();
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
  if (saves != nullptr && !saves->prefKey.empty()) {
    stored = world.store().getString(saves->prefKey);
  }
  save["stored"] = stored ? nlohmann::json(*stored) : nlohmann::json();
  GameSaveData* record = saves ? saves->gameSaveData() : nullptr;
  save["record"] = record ? nlohmann::json(JsonMapper::ToJson(*record)) : nlohmann::json();
  snapshot["save"] = std::move(save);
}

}  // namespace game
