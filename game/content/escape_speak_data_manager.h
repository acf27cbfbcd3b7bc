#pragma once

#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"
#include "engine/system_services.h"
#include "game/content/escape_speak_data.h"

namespace game {

/// The dialogue table, loaded once per run.
class EscapeSpeakDataManager {
 public:
  static constexpr const char* kResourcePath = "CsvFile/SpeakList";

  /// `language`: the texts the table gives; in English each row's text comes from the
  /// English text table beside the Japanese one (`game/content/translations.h`).
  EscapeSpeakDataManager(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                         engine::SystemLanguage language = engine::SystemLanguage::Japanese);

  std::vector<EscapeSpeakDataPtr> speak_list;

  void initList();
  void createList();
  /// A new list of every line of event `eventNo`'s dialogue `idNo`, in table order; empty
  /// when there is none.
  std::vector<EscapeSpeakDataPtr> getEventSpeakList(int eventNo, int idNo) const;

 private:
  const engine::Resources& resources_;
  engine::Diagnostics& diagnostics_;
  engine::SystemLanguage language_;
};

}  // namespace game
