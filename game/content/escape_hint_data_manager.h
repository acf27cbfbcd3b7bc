#pragma once

#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"
#include "engine/system_services.h"
#include "game/content/escape_event_data.h"
#include "game/content/escape_hint_data.h"

namespace game {

/// The hint table, loaded once per run, and the choice of the hint that fits the progress.
class EscapeHintDataManager {
 public:
  static constexpr const char* kResourcePath = "CsvFile/HintList";

  /// `language`: the texts the table gives; in English each row's text comes from the
  /// English text table beside the Japanese one (`game/content/translations.h`).
  EscapeHintDataManager(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                        engine::SystemLanguage language = engine::SystemLanguage::Japanese);

  std::vector<EscapeHintDataPtr> hint_list;

  void initList();
  void createList();
  /// The id of the hint to show for the current event rows `d_list` (see the event table's
  /// `getEventDataHintList`); 0 when none fits. `clearFlag` is the saved record's: before the
  /// game is cleared, hint 39 gives way to hint 46.
  int getHintNo(const std::vector<EscapeEventDataPtr>& d_list, int clearFlag) const;
  /// A new list of every line of hint `idNo`, in table order.
  std::vector<EscapeHintDataPtr> getHintList(int idNo) const;

 private:
  const engine::Resources& resources_;
  engine::Diagnostics& diagnostics_;
  engine::SystemLanguage language_;
};

}  // namespace game
