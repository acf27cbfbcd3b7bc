#include "game/content/escape_hint_data_manager.h"

#include <array>
#include <string_view>

#include "game/content/table_text.h"
#include "game/content/translations.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 4> kColumns = {"id_no", "count_no", "disp_no", "sentence"};

// The hint that is kept back until the game has been cleared, and the one shown instead.
constexpr int kHintAfterClear = 39;
constexpr int kHintBeforeClear = 46;

}  // namespace

EscapeHintDataManager::EscapeHintDataManager(const engine::Resources& resources,
                                             engine::Diagnostics& diagnostics,
                                             engine::SystemLanguage language)
    : resources_(resources), diagnostics_(diagnostics), language_(language) {}

void EscapeHintDataManager::initList() {
  hint_list.clear();
  createList();
}

void EscapeHintDataManager::createList() {
  table_text::readTable(resources_, diagnostics_, kResourcePath, kColumns,
                        [this](const table_text::TableRow& f) {
                          auto row = std::make_shared<EscapeHintData>();
                          row->initMydata();
                          row->id_no = f.integer(0);
                          row->count_no = f.integer(1);
                          row->disp_no = f.integer(2);
                          row->sentence = f.text(3);
                          hint_list.push_back(std::move(row));
                        });
  if (language_ == engine::SystemLanguage::English) {
    translations::useEnglish(
        resources_, diagnostics_, translations::kHintTexts, hint_list,
        [](const EscapeHintData& row) -> translations::TextKey {
          return {row.id_no, row.count_no, 0};
        },
        [](EscapeHintData& row) -> std::string& { return row.sentence; });
  }
}

int EscapeHintDataManager::getHintNo(const std::vector<EscapeEventDataPtr>& d_list,
                                     int clearFlag) const {
  // The candidates are every line of every hint the rows name, in event order and then table
  // order; the first candidate with the smallest disp_no wins. A strict '<' over that order
  // picks what a stable sort would put first, without building the candidate list.
  const EscapeHintData* best = nullptr;
  for (const EscapeEventDataPtr& event : d_list) {
    if (!event) {
      continue;
    }
    for (const EscapeHintDataPtr& hint : hint_list) {
      if (hint && hint->id_no == event->hintNo && (!best || hint->disp_no < best->disp_no)) {
        best = hint.get();
      }
    }
  }
  if (!best) {
    return 0;
  }
  if (clearFlag == 0 && best->id_no == kHintAfterClear) {
    return kHintBeforeClear;
  }
  return best->id_no;
}

std::vector<EscapeHintDataPtr> EscapeHintDataManager::getHintList(int idNo) const {
  std::vector<EscapeHintDataPtr> list;
  for (const EscapeHintDataPtr& row : hint_list) {
    if (row && row->id_no == idNo) {
      list.push_back(row);
    }
  }
  return list;
}

}  // namespace game
