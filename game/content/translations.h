#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"

/// The English texts of the content tables. Each table whose text the player sees (items,
/// dialogue, hints) has an English text table beside it in `CsvFile/en/`, keyed by the same
/// numbers as the Japanese rows: a header line, then one line a text, the key fields cut at ','
/// and the text being the whole rest of the line (commas included, no quoting, no trimming).
/// The Japanese tables keep their columns; the event table's `memo` is an author's note the
/// player never sees and has no English table.
namespace game::translations {

/// The key of a row: its key columns' numbers in column order, unused places 0.
using TextKey = std::array<std::int32_t, 3>;

/// One content table with a text the player sees, and its English text table.
struct TranslatedTable {
  /// The Japanese table, "CsvFile/SpeakList".
  std::string_view japanesePath;
  /// Its English text table, "CsvFile/en/SpeakList".
  std::string_view englishPath;
  /// The Japanese table's column count.
  std::size_t japaneseColumns;
  /// The names of the key columns, which are the Japanese table's first columns and the
  /// English table's first columns alike.
  std::span<const std::string_view> keyColumns;
  /// The text column: its name in both tables and its place in the Japanese one.
  std::string_view textColumn;
  std::size_t japaneseTextColumn;
};

extern const TranslatedTable kItemTexts;
extern const TranslatedTable kSpeakTexts;
extern const TranslatedTable kHintTexts;
/// The three of them, in the order above.
std::span<const TranslatedTable* const> translatedTables();

/// A fault in the texts of the tables: the file ("CsvFile/en/SpeakList.csv"), the line (from
/// 1; 0 for the file as a whole), the field (a column name, or "" for the line as a whole) and
/// what is wrong.
struct TextFault {
  std::string file;
  int line = 0;
  std::string field;
  std::string what;
  /// "file:line:field".
  std::string where() const;
};

/// Checks that the Japanese and English texts of every translated table match line for line:
/// each Japanese row has its English line and each English line its Japanese row (by key), no
/// text is empty in either, every key field is an integer and no English key is given twice.
/// Every fault found is returned, in table order and then line order; none means the texts are
/// complete. Reads through `resources` only.
std::vector<TextFault> checkTranslations(const engine::Resources& resources);

/// The English lines of one table, read once, to be looked up by key.
class EnglishTexts {
 public:
  /// Reads `table`'s English text table. A bad line (a key that is not an integer, a key given
  /// twice, an empty text) is reported to `diagnostics` with its file and line and left out; a
  /// missing file is reported and gives no texts.
  static EnglishTexts load(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                           const TranslatedTable& table);

  /// The English text of the row with `key`, or null when there is none.
  const std::string* find(const TextKey& key) const;

 private:
  struct Line {
    TextKey key{};
    std::string text;
  };
  std::vector<Line> lines_;
};

/// Replaces the text of every row by its English text: `keyOf(row)` gives a row's key and
/// `textOf(row)` its text to replace. A row without an English line keeps its text, and is
/// reported (table, key) to `diagnostics`.
template <class Rows, class KeyOf, class TextOf>
void useEnglish(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                const TranslatedTable& table, Rows& rows, KeyOf keyOf, TextOf textOf);

/// "event_no 4, id_no 1, count_no 2": the key of a row in words, for messages.
std::string describeKey(const TranslatedTable& table, const TextKey& key);

template <class Rows, class KeyOf, class TextOf>
void useEnglish(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                const TranslatedTable& table, Rows& rows, KeyOf keyOf, TextOf textOf) {
  const EnglishTexts english = EnglishTexts::load(resources, diagnostics, table);
  for (auto& row : rows) {
    if (!row) {
      continue;
    }
    const TextKey key = keyOf(*row);
    if (const std::string* text = english.find(key)) {
      textOf(*row) = *text;
    } else {
      diagnostics.report(
          std::string(table.englishPath) + ".csv",
          "no English line for " + describeKey(table, key) + "; the Japanese text is shown");
    }
  }
}

}  // namespace game::translations
