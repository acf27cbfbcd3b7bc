// The content tables: the input is the text of every table at once (events, items, dialogue,
// hints and puzzle answers), each loaded by its own manager through the resource loader.
// Whatever the bytes, loading ends, reports at most one diagnostic per table (the line that
// stopped it, or an empty text), keeps a row for each line before that one (none when it is the
// header, which must name the table's columns), and reads the same a second time.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "fuzz/fuzz_support.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/content/table_text.h"

namespace {

using fuzzsupport::require;

// The lines after the header.
std::size_t rowLines(const std::string& text) {
  game::table_text::LineCursor lines(text);
  std::string_view line;
  std::size_t count = 0;
  while (lines.next(line)) {
    ++count;
  }
  return count == 0 ? 0 : count - 1;
}

// The line a diagnostic "<file> line <N>" names, or 0.
std::size_t reportedLine(const engine::Diagnostic& diagnostic) {
  const std::size_t at = diagnostic.where.rfind(" line ");
  return at == std::string::npos ? 0 : std::stoul(diagnostic.where.substr(at + 6));
}

// Loads one table twice with `load`, which returns the number of rows it holds. Every line
// after the header becomes a row, up to the first bad one, which is the one reported.
template <class Load>
void loadTwice(engine::Diagnostics& diagnostics, std::size_t rowLines, Load&& load) {
  diagnostics.clear();
  const std::size_t rows = load();
  require(diagnostics.entries().size() <= 1, "a table reports at most one line", &diagnostics);
  if (diagnostics.entries().empty()) {
    require(rows == rowLines, "a table without a bad line has a row for every line", &diagnostics);
  } else if (const std::size_t line = reportedLine(diagnostics.entries()[0]); line == 0) {
    // Only a text without even a header line is reported without a line.
    require(rows == 0 && rowLines == 0, "a table without a header line holds no rows",
            &diagnostics);
  } else if (line == 1) {
    // A header that does not name the table's columns: nothing is read by it.
    require(rows == 0, "a table with a wrong header holds no rows", &diagnostics);
  } else {
    require(rows == line - 2, "the rows are the lines before the reported one", &diagnostics);
  }
  const std::size_t reported = diagnostics.entries().size();
  require(load() == rows, "loading the same text again reads the same rows", &diagnostics);
  require(diagnostics.entries().size() == 2 * reported,
          "loading the same text again reports the same", &diagnostics);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::MemoryFileSystem files;
  for (const char* path :
       {game::EscapeEventDataManager::kResourcePath, game::EscapeItemDataManager::kResourcePath,
        game::EscapeSpeakDataManager::kResourcePath, game::EscapeHintDataManager::kResourcePath,
        game::PuzzleAnswers::kResourcePath}) {
    files.add(std::string(path) + ".csv", text);
  }
  engine::Resources resources(files);
  engine::Diagnostics diagnostics;
  const std::size_t lines = rowLines(text);

  game::EscapeEventDataManager events(resources, diagnostics);
  loadTwice(diagnostics, lines, [&] {
    events.initList();
    return events.event_list.size();
  });
  for (const game::EscapeEventDataPtr& row : events.event_list) {
    require(events.getEventDataCount(row->eventNo, row->eventCount) != nullptr,
            "every row is found by its event and state");
    events.setEventDataSaveFlag(*row);
    require(events.getEventDataSaveFlag(row->eventNo) != nullptr,
            "an event made current has a current row");
  }

  game::EscapeItemDataManager items(resources, diagnostics);
  loadTwice(diagnostics, lines, [&] {
    items.initList();
    return items.item_list.size();
  });
  for (const game::EscapeItemDataPtr& row : items.item_list) {
    require(items.getItemData(row->itemId) != nullptr, "every item is found by its id");
  }

  game::EscapeSpeakDataManager speak(resources, diagnostics);
  loadTwice(diagnostics, lines, [&] {
    speak.initList();
    return speak.speak_list.size();
  });
  for (const game::EscapeSpeakDataPtr& row : speak.speak_list) {
    require(!speak.getEventSpeakList(row->event_no, row->id_no).empty(),
            "every dialogue line is found by its event and dialogue");
  }

  game::EscapeHintDataManager hints(resources, diagnostics);
  loadTwice(diagnostics, lines, [&] {
    hints.initList();
    return hints.hint_list.size();
  });
  const std::vector<game::EscapeEventDataPtr> hinted = events.getEventDataHintList();
  for (int clearFlag : {0, 1}) {
    const int hint = hints.getHintNo(hinted, clearFlag);
    require(hint == 0 || hint == 46 || !hints.getHintList(hint).empty(),
            "the hint chosen is one the table has");
  }

  game::PuzzleAnswers answers;
  loadTwice(diagnostics, lines, [&] {
    answers.load(resources, diagnostics);
    return answers.entries().size();
  });
  for (const game::SwitchPuzzle& puzzle : game::kSwitchPuzzles) {
    if (auto answer = answers.switchAnswer(puzzle.puzzleEventNo)) {
      require(answer->size() == static_cast<std::size_t>(puzzle.answerLength),
              "a switch answer has its puzzle's length");
    }
  }
  for (const game::SequencePuzzle& puzzle : game::kSequencePuzzles) {
    if (auto answer = answers.sequenceAnswer(puzzle.mapNo)) {
      require(answer->size() == static_cast<std::size_t>(puzzle.bufferLength),
              "a sequence answer has its puzzle's length");
    }
  }
  return 0;
}
