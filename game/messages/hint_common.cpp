/*
 * Chooses one hint from the event table and the saved clear flag, then puts its rows in order and
 * hands them to the shared typing code. That code calls back into mesChange for each line, with
 * mesIndex as the position in the list.
 */
#include "game/messages/hint_common.h"

#include "engine/component_registry.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/defines_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/messages/hint_alert_common.h"
#include "game/messages/typed_lines.h"
#include "game/root/my_app_common.h"

namespace game {

void HintCommon::describeFields(engine::FieldBinder<HintCommon>& fields) {
  fields.field("myCanvas", &HintCommon::myCanvas)
      .field("mesText", &HintCommon::mesText)
      .field("nextCue", &HintCommon::nextCue);
}

const engine::HandlerTable* HintCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&HintCommon::onTouchBack>("onTouchBack"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void HintCommon::awake() {
  attachToUICamera(myCanvas.get());
}

void HintCommon::start() {
  holdGame();
  std::vector<EscapeHintDataPtr> rows;
  int idNo = 0;
  MyAppCommon* app = MyAppCommon::m_instance.get();
  // Both tables are needed to choose a hint; without them the number stays 0 and the fallback line
  // is shown.
  if (app != nullptr && app->escapeEventDataManager() && app->escapeHintDataManager()) {
    // With no record in memory the clear flag is taken as 0.
    const GameSaveData* record =
        app->gameSaveDataManager() ? app->gameSaveDataManager()->gameSaveData() : nullptr;
    idNo = app->escapeHintDataManager()->getHintNo(
        app->escapeEventDataManager()->getEventDataHintList(), record ? record->clearFlag : 0);
    rows = app->escapeHintDataManager()->getHintList(idNo);
  }
  hint_text_list =
      orderLines(rows, world().diagnostics(), "CsvFile/HintList hint " + std::to_string(idNo));
  // The list must hold at least one line before beginLines, or nothing would be typed and the
  // first tap would close an empty overlay.
  if (hint_text_list.empty()) {
    auto fallback = std::make_shared<EscapeHintData>();
    fallback->id_no = idNo;
    fallback->count_no = 1;
    fallback->sentence = localized(world(), kNoHintLine);
    hint_text_list.push_back(std::move(fallback));
  }
  beginLines(mesText.get());
}

bool HintCommon::mesChange() {
  if (mesIndex >= static_cast<int>(hint_text_list.size())) {
    return false;
  }
  dispMessage = hint_text_list[static_cast<size_t>(mesIndex)]->sentence;
  // Clearing the flag starts the typing; typeStep already set mesLength back to 0 when the
  // previous line was completed.
  mesDispFlag = false;
  return true;
}

}  // namespace game
