/*
 * Matches Japanese and English table lines by their integer keys, either to list what is wrong or
 * to load the English texts. Both uses go through `readKeyed`, which is given a function that cuts
 * a line and a sink that is told of faults: `checkTranslations` collects them in a list,
 * `EnglishTexts::load` passes them to the diagnostics. Unlike `readTable`, a line that cannot be
 * used is skipped and the reading goes on. Parsed lines hold views into the loaded text, which
 * must live as long as they do.
 */
#include "game/content/translations.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "game/content/table_text.h"

namespace game::translations {

namespace {

constexpr std::array<std::string_view, 1> kItemKeys = {"itemId"};
constexpr std::array<std::string_view, 3> kSpeakKeys = {"event_no", "id_no", "count_no"};
constexpr std::array<std::string_view, 2> kHintKeys = {"id_no", "count_no"};

// One line of either table, as the checker and the loader see it. `text` points into the
// table's text.
struct KeyedLine {
  int line = 0;
  TextKey key{};
  std::string_view text;
};

// Told of each line that cannot be used: its number (0: the file), the field ("" for the whole
// line) and what is wrong.
using FaultSink = std::function<void(int line, std::string field, std::string what)>;

// Cuts one line into its key fields and its text; a message when the line has not the shape.
using CutLine = std::string (*)(std::string_view line, const TranslatedTable& table,
                                std::vector<std::string_view>& fields, std::string_view& keys,
                                std::string_view& text);

// The lines after the header of one table, each with its key parsed. A line that cannot be
// cut, whose key is not made of integers or that gives a key again is told to `fault` and left
// out; an empty text is told and kept.
std::vector<KeyedLine> readKeyed(std::string_view text, const TranslatedTable& table, CutLine cut,
                                 const FaultSink& fault) {
  std::vector<KeyedLine> lines;
  table_text::LineCursor cursor(text);
  std::string_view line;
  // Only steps over the header; its names are not compared here. `readEnglish` does that for the
  // English table.
  if (!cursor.next(line)) {
    fault(0, "", "has no header line");
    return lines;
  }
  std::vector<std::string_view> fields;
  std::vector<std::string_view> keys;
  std::string_view keyPart;
  std::string_view body;
  while (cursor.next(line)) {
    const int number = cursor.lineNumber();
    if (std::string problem = cut(line, table, fields, keyPart, body); !problem.empty()) {
      fault(number, "", problem);
      continue;
    }
    // Both cutting functions hand over exactly as many key fields as the table has key columns,
    // which the indexing of `keys` below relies on.
    table_text::splitFields(keyPart, keys);
    // The key starts value-initialised. Places beyond the table's key columns are never filled, so
    // they are equal in all lines and whole keys can be compared.
    KeyedLine keyed{number, {}, body};
    bool good = true;
    // Goes on after a bad key field, so a line with two of them gives two faults.
    for (std::size_t k = 0; k < table.keyColumns.size(); ++k) {
      if (table_text::parseInt32(keys[k], keyed.key[k]) != table_text::FieldStatus::kOk) {
        fault(number, std::string(table.keyColumns[k]),
              "'" + std::string(keys[k]) + "' is not an integer");
        good = false;
      }
    }
    if (!good) {
      continue;
    }
    // The line is kept so that its key still counts as present; otherwise the check would also
    // report it as missing from this table.
    if (body.empty()) {
      fault(number, std::string(table.textColumn), "the text is empty");
    }
    // The first line with a key wins, and later ones are dropped with a fault that names the line
    // of the first.
    const auto earlier = std::find_if(lines.begin(), lines.end(),
                                      [&](const KeyedLine& l) { return l.key == keyed.key; });
    if (earlier != lines.end()) {
      fault(number, "",
            "gives " + describeKey(table, keyed.key) + " again (first on line " +
                std::to_string(earlier->line) + ")");
      continue;
    }
    lines.push_back(keyed);
  }
  return lines;
}

// A Japanese row: its columns cut at every ','; the keys are its first columns.
std::string cutJapanese(std::string_view line, const TranslatedTable& table,
                        std::vector<std::string_view>& fields, std::string_view& keys,
                        std::string_view& text) {
  table_text::splitFields(line, fields);
  if (fields.size() < table.japaneseColumns) {
    return "has " + std::to_string(fields.size()) + " fields, needs " +
           std::to_string(table.japaneseColumns);
  }
  const std::string_view& lastKey = fields[table.keyColumns.size() - 1];
  // Takes the span from the start of the line to the end of the last key field. For "3,7,x,y" with
  // two keys, `lastKey` is "7" at offset 2, so the length is 2 + 1 = 3 and `keys` is "3,7". This
  // works only because the fields are views into `line`.
  keys = line.substr(0, static_cast<std::size_t>(lastKey.data() + lastKey.size() - line.data()));
  text = fields[table.japaneseTextColumn];
  return {};
}

// An English line: its key fields, then the whole rest of the line is the text.
std::string cutEnglish(std::string_view line, const TranslatedTable& table,
                       std::vector<std::string_view>&, std::string_view& keys,
                       std::string_view& text) {
  std::size_t end = 0;
  for (std::size_t k = 0; k < table.keyColumns.size(); ++k) {
    // Only the commas after the keys separate fields, so the text may hold commas itself.
    // "3,7,Wait, stop" with two keys leaves `end` at 2, then 4, giving "3,7" and "Wait, stop".
    const std::size_t comma = line.find(',', end);
    if (comma == std::string_view::npos) {
      // Finding `k` commas means `k + 1` fields: "3,7" with two keys fails at `k` = 1 and is told
      // as "has 2 fields, needs 3".
      return "has " + std::to_string(k + 1) + " fields, needs " +
             std::to_string(table.keyColumns.size() + 1);
    }
    end = comma + 1;
  }
  keys = line.substr(0, end - 1);
  text = line.substr(end);
  return {};
}

// The English table's header: the key columns, then the text column.
std::string englishHeader(const TranslatedTable& table) {
  std::string header;
  for (std::string_view column : table.keyColumns) {
    header.append(column).append(",");
  }
  header.append(table.textColumn);
  return header;
}

std::vector<KeyedLine> readEnglish(std::string_view text, const TranslatedTable& table,
                                   const FaultSink& fault) {
  table_text::LineCursor cursor(text);
  std::string_view header;
  // A wrong header is told but does not stop the reading. An empty text is passed over here
  // because `readKeyed` reports it, and `readKeyed` walks the text afresh with its own cursor.
  if (cursor.next(header) && header != englishHeader(table)) {
    fault(1, "", "the header is '" + std::string(header) + "', not '" + englishHeader(table) + "'");
  }
  return readKeyed(text, table, &cutEnglish, fault);
}

std::string csvFile(std::string_view path) {
  return std::string(path) + ".csv";
}

}  // namespace

// The first number is the fewest fields a Japanese row may have, the last the index of its text
// counted from 0: here the fourth of four. The index must stay below the count, as `cutJapanese`
// checks only the count.
const TranslatedTable kItemTexts{
    "CsvFile/ItemList", "CsvFile/en/ItemList", 4, kItemKeys, "name", 3};
const TranslatedTable kSpeakTexts{
    "CsvFile/SpeakList", "CsvFile/en/SpeakList", 6, kSpeakKeys, "sentence", 5};
const TranslatedTable kHintTexts{
    "CsvFile/HintList", "CsvFile/en/HintList", 4, kHintKeys, "sentence", 3};

std::span<const TranslatedTable* const> translatedTables() {
  // Static, because the returned span only points at the array.
  static constexpr std::array<const TranslatedTable*, 3> kTables = {&kItemTexts, &kSpeakTexts,
                                                                    &kHintTexts};
  return kTables;
}

std::string TextFault::where() const {
  return file + ":" + std::to_string(line) + ":" + field;
}

std::string describeKey(const TranslatedTable& table, const TextKey& key) {
  std::string words;
  for (std::size_t k = 0; k < table.keyColumns.size(); ++k) {
    if (k > 0) {
      words.append(", ");
    }
    // For the hint table the key 3, 7 becomes "id_no 3, count_no 7".
    words.append(table.keyColumns[k]).append(" ").append(std::to_string(key[k]));
  }
  return words;
}

std::vector<TextFault> checkTranslations(const engine::Resources& resources) {
  std::vector<TextFault> all;
  for (const TranslatedTable* table : translatedTables()) {
    std::vector<TextFault> faults;
    const std::string japaneseFile = csvFile(table->japanesePath);
    const std::string englishFile = csvFile(table->englishPath);
    auto sinkFor = [&faults](const std::string& file) {
      // `file` is copied because the sink outlives the argument it was made from; `faults` is held
      // by reference, so a sink must not be used after this turn of the loop.
      return [&faults, file](int line, std::string field, std::string what) {
        faults.push_back({file, line, std::move(field), std::move(what)});
      };
    };
    const std::optional<std::string> japaneseText = resources.loadText(table->japanesePath);
    const std::optional<std::string> englishText = resources.loadText(table->englishPath);
    if (!japaneseText) {
      faults.push_back({japaneseFile, 0, "", "not found"});
    }
    if (!englishText) {
      faults.push_back({englishFile, 0, "", "not found"});
    }
    // With one table absent the comparison is skipped, as it would report every line of the other
    // one.
    if (!japaneseText || !englishText) {
      all.insert(all.end(), faults.begin(), faults.end());
      continue;
    }
    const std::vector<KeyedLine> japanese =
        readKeyed(*japaneseText, *table, &cutJapanese, sinkFor(japaneseFile));
    const std::vector<KeyedLine> english = readEnglish(*englishText, *table, sinkFor(englishFile));
    auto holds = [](const std::vector<KeyedLine>& lines, const TextKey& key) {
      return std::any_of(lines.begin(), lines.end(),
                         [&key](const KeyedLine& l) { return l.key == key; });
    };
    for (const KeyedLine& line : japanese) {
      // Lines dropped by `readKeyed` do not count as present. An English line with a bad key is
      // thus told twice: once for the key, once as missing for its Japanese line.
      if (!holds(english, line.key)) {
        faults.push_back(
            {japaneseFile, line.line, std::string(table->textColumn),
             "no English line for " + describeKey(*table, line.key) + " in " + englishFile});
      }
    }
    for (const KeyedLine& line : english) {
      if (!holds(japanese, line.key)) {
        faults.push_back(
            {englishFile, line.line, std::string(table->keyColumns[0]),
             "no Japanese line for " + describeKey(*table, line.key) + " in " + japaneseFile});
      }
    }
    // The Japanese table's faults, then the English one's, each in line order.
    std::stable_sort(faults.begin(), faults.end(),
                     [&japaneseFile](const TextFault& a, const TextFault& b) {
                       const bool aEnglish = a.file != japaneseFile;
                       const bool bEnglish = b.file != japaneseFile;
                       return aEnglish != bEnglish ? bEnglish : a.line < b.line;
                     });
    all.insert(all.end(), faults.begin(), faults.end());
  }
  return all;
}

EnglishTexts EnglishTexts::load(const engine::Resources& resources,
                                engine::Diagnostics& diagnostics, const TranslatedTable& table) {
  EnglishTexts texts;
  const std::string file = csvFile(table.englishPath);
  const std::optional<std::string> text = resources.loadText(table.englishPath);
  if (!text) {
    diagnostics.report(file, "not found; the texts stay Japanese");
    return texts;
  }
  const FaultSink report = [&diagnostics, &file](int line, const std::string& field,
                                                 std::string what) {
    std::string where = line > 0 ? file + " line " + std::to_string(line) : file;
    if (!field.empty()) {
      where += ", field " + field;
    }
    diagnostics.report(std::move(where), std::move(what));
  };
  for (const KeyedLine& line : readEnglish(*text, table, report)) {
    // Leaves out empty texts, so `find` gives null for them just as for a key that is not in the
    // table.
    if (!line.text.empty()) {
      // The text is copied because `line.text` points into `text`, which ends with this function.
      texts.lines_.push_back({line.key, std::string(line.text)});
    }
  }
  return texts;
}

// The pointer leads into this object's own lines and must not outlive it.
const std::string* EnglishTexts::find(const TextKey& key) const {
  for (const Line& line : lines_) {
    if (line.key == key) {
      return &line.text;
    }
  }
  return nullptr;
}

}  // namespace game::translations
