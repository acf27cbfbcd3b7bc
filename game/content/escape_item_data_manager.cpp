/*
 * Reads the item table into shared rows, swaps in English names when that language was chosen, and
 * finds an item by its id.
 */
#include "game/content/escape_item_data_manager.h"

#include <array>
#include <string_view>

#include "game/content/table_text.h"
#include "game/content/translations.h"

namespace game {

namespace {
constexpr std::array<std::string_view, 4> kColumns = {"itemId", "imgNo", "useNo", "name"};
}

EscapeItemDataManager::EscapeItemDataManager(const engine::Resources& resources,
                                             engine::Diagnostics& diagnostics,
                                             engine::SystemLanguage language)
    : resources_(resources), diagnostics_(diagnostics), language_(language) {}

void EscapeItemDataManager::initList() {
  item_list.clear();
  // The list has to be emptied first, because createList only appends and a second load would
  // double every row.
  createList();
}

void EscapeItemDataManager::createList() {
  table_text::readTable(resources_, diagnostics_, kResourcePath, kColumns,
                        [this](const table_text::TableRow& f) {
                          auto row = std::make_shared<EscapeItemData>();
                          row->initMydata();
                          row->itemId = f.integer(0);
                          row->imgNo = f.integer(1);
                          row->useNo = f.integer(2);
                          row->name = f.text(3);
                          item_list.push_back(std::move(row));
                        });
  // This runs after the whole table is read, since the lookup key is built from each row's loaded
  // itemId.
  if (language_ == engine::SystemLanguage::English) {
    translations::useEnglish(
        resources_, diagnostics_, translations::kItemTexts, item_list,
        [](const EscapeItemData& row) -> translations::TextKey {
          // An item is identified by its id alone, so the other two parts of the key are 0.
          return {row.itemId, 0, 0};
        },
        [](EscapeItemData& row) -> std::string& { return row.name; });
  }
}

// With duplicate ids the earliest row in the table wins. The caller shares ownership, so the row
// outlives a later clearing of the list.
EscapeItemDataPtr EscapeItemDataManager::getItemData(int item_no) const {
  for (const EscapeItemDataPtr& row : item_list) {
    if (row && row->itemId == item_no) {
      return row;
    }
  }
  return nullptr;
}

}  // namespace game
