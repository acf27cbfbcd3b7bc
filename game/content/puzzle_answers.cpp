/*
 * Finds puzzles in the fixed tables and keeps the answers read from the content table. `load`
 * checks each row against the fixed tables through `requiredLength`, so a stored answer has the
 * form its puzzle needs. Rows and lookups meet on one built name, "switch" or "map" plus a number,
 * and the lookups find nothing until `load` has run.
 */
#include "game/content/puzzle_answers.h"

#include <array>

#include "game/content/table_text.h"

namespace game {

const SwitchPuzzle* findSwitchPuzzle(int puzzleEventNo) {
  for (const SwitchPuzzle& puzzle : kSwitchPuzzles) {
    if (puzzle.puzzleEventNo == puzzleEventNo) {
      return &puzzle;
    }
  }
  return nullptr;
}

const SequencePuzzle* findSequencePuzzle(int mapNo) {
  for (const SequencePuzzle& puzzle : kSequencePuzzles) {
    if (puzzle.mapNo == mapNo) {
      return &puzzle;
    }
  }
  return nullptr;
}

namespace {

// The answer length the puzzle named `name` needs, or 0 for a name no puzzle has.
int requiredLength(std::string_view name) {
  for (const SwitchPuzzle& puzzle : kSwitchPuzzles) {
    if (name == "switch" + std::to_string(puzzle.puzzleEventNo)) {
      return puzzle.answerLength;
    }
  }
  for (const SequencePuzzle& puzzle : kSequencePuzzles) {
    if (name == "map" + std::to_string(puzzle.mapNo)) {
      return puzzle.bufferLength;
    }
  }
  return 0;
}

}  // namespace

void PuzzleAnswers::load(const engine::Resources& resources, engine::Diagnostics& diagnostics) {
  // Must come before the reading: with old entries left in, the duplicate check below would refuse
  // their puzzles on a second load.
  entries_.clear();
  static constexpr std::array<std::string_view, 2> kColumns = {"puzzle", "answer"};
  table_text::readTable(
      resources, diagnostics, kResourcePath, kColumns, [this](const table_text::TableRow& row) {
        std::string puzzle = row.text(0);
        std::string answer = row.text(1);
        const int length = requiredLength(puzzle);
        // 0 can mean "no puzzle" because each length in the fixed tables is above zero.
        if (length == 0) {
          throw table_text::RowError("field puzzle (column 1): '" + puzzle + "' names no puzzle");
        }
        if (find(puzzle)) {
          throw table_text::RowError("field puzzle (column 1): '" + puzzle +
                                     "' has an answer already");
        }
        bool digits = !answer.empty();
        for (char c : answer) {
          digits = digits && c >= '0' && c <= '9';
        }
        // The field is not trimmed and stays text, so leading zeros count: for "map7", which needs
        // 4, "0123" passes while "123" and " 0123" stop the reading.
        if (!digits || answer.size() != static_cast<size_t>(length)) {
          throw table_text::RowError("field answer (column 2): '" + answer + "' is not " +
                                     std::to_string(length) + " decimal digits");
        }
        entries_.push_back({std::move(puzzle), std::move(answer)});
      });
}

// The view points into `entries_`, so it must not be used after the next `load`.
std::optional<std::string_view> PuzzleAnswers::find(std::string_view puzzle) const {
  for (const Entry& entry : entries_) {
    if (entry.puzzle == puzzle) {
      return std::string_view(entry.answer);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> PuzzleAnswers::switchAnswer(int puzzleEventNo) const {
  return find("switch" + std::to_string(puzzleEventNo));
}

std::optional<std::string_view> PuzzleAnswers::sequenceAnswer(int mapNo) const {
  return find("map" + std::to_string(mapNo));
}

}  // namespace game
