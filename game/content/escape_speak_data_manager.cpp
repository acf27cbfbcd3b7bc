/*
 * Reads the dialogue table into shared rows, replaces the sentences with English ones when that
 * language was chosen, and gathers the lines that belong to one event and id.
 */
#include "game/content/escape_speak_data_manager.h"

#include <array>
#include <string_view>

#include "game/content/table_text.h"
#include "game/content/translations.h"

namespace game {

namespace {
constexpr std::array<std::string_view, 6> kColumns = {"event_no", "id_no",       "count_no",
                                                      "color_no", "back_img_no", "sentence"};
}

EscapeSpeakDataManager::EscapeSpeakDataManager(const engine::Resources& resources,
                                               engine::Diagnostics& diagnostics,
                                               engine::SystemLanguage language)
    : resources_(resources), diagnostics_(diagnostics), language_(language) {}

void EscapeSpeakDataManager::initList() {
  speak_list.clear();
  // Lists handed out earlier keep their old rows alive through shared ownership; they do not
  // follow the reload.
  createList();
}

void EscapeSpeakDataManager::createList() {
  table_text::readTable(resources_, diagnostics_, kResourcePath, kColumns,
                        [this](const table_text::TableRow& f) {
                          auto row = std::make_shared<EscapeSpeakData>();
                          row->initMydata();
                          row->event_no = f.integer(0);
                          row->id_no = f.integer(1);
                          row->count_no = f.integer(2);
                          row->color_no = f.integer(3);
                          row->back_img_no = f.integer(4);
                          row->sentence = f.text(5);
                          speak_list.push_back(std::move(row));
                        });
  // The English step needs the rows in place: it takes the key from their numbers and gets a
  // reference to the sentence, so the text can be replaced in the row itself.
  if (language_ == engine::SystemLanguage::English) {
    translations::useEnglish(
        resources_, diagnostics_, translations::kSpeakTexts, speak_list,
        [](const EscapeSpeakData& row) -> translations::TextKey {
          // All three numbers are needed, because the lines of one conversation share event_no and
          // id_no and differ in count_no.
          return {row.event_no, row.id_no, row.count_no};
        },
        [](EscapeSpeakData& row) -> std::string& { return row.sentence; });
  }
}

// Lines come back in table order, not sorted by count_no, so the order of the table decides the
// order in the list. No match gives an empty list.
std::vector<EscapeSpeakDataPtr> EscapeSpeakDataManager::getEventSpeakList(int eventNo,
                                                                          int idNo) const {
  std::vector<EscapeSpeakDataPtr> list;
  for (const EscapeSpeakDataPtr& row : speak_list) {
    if (row && row->event_no == eventNo && row->id_no == idNo) {
      list.push_back(row);
    }
  }
  return list;
}

}  // namespace game
