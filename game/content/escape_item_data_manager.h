#pragma once

#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"
#include "engine/system_services.h"
#include "game/content/escape_item_data.h"

namespace game {

/// The item table, loaded once per run. Rows are never modified after loading.
class EscapeItemDataManager {
 public:
  static constexpr const char* kResourcePath = "CsvFile/ItemList";

  /// `language`: the texts the table gives; in English each row's text comes from the
  /// English text table beside the Japanese one (`game/content/translations.h`).
  EscapeItemDataManager(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                        engine::SystemLanguage language = engine::SystemLanguage::Japanese);

  std::vector<EscapeItemDataPtr> item_list;

  /// A new empty `item_list`, then `createList()`.
  void initList();
  /// Appends one row per line of "CsvFile/ItemList" after the header; stops at a bad line.
  void createList();
  /// The first row whose `itemId` is `item_no`, or null. The same object on every call.
  EscapeItemDataPtr getItemData(int item_no) const;

 private:
  const engine::Resources& resources_;
  engine::Diagnostics& diagnostics_;
  engine::SystemLanguage language_;
};

}  // namespace game
