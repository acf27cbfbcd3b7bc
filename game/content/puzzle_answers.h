#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"

namespace game {

/// The switch puzzles: switch 1's event names the puzzle; the answer's length, the extra
/// condition (an event in or out of a range of states) and the reward event.
struct SwitchPuzzle {
  int puzzleEventNo = 0;
  int answerLength = 0;
  /// The condition's event, or 0 for none.
  int conditionEventNo = 0;
  int conditionFirstState = 0;
  int conditionLastState = 0;
  /// True: the event must be in the states; false: it must not be.
  bool conditionInStates = false;
  int rewardEventNo = 0;
};

inline constexpr SwitchPuzzle kSwitchPuzzles[] = {
    {39, 4, 11, 0, 0, false, 43},  {46, 4, 18, 0, 0, false, 50}, {63, 3, 0, 0, 0, false, 68},
    {81, 4, 78, 0, 0, false, 85},  {87, 4, 95, 0, 0, false, 91}, {127, 4, 134, 2, 2, true, 131},
    {166, 6, 0, 0, 0, false, 172},
};

/// The sequence puzzles by map: the buffer length, the condition and the reward event.
struct SequencePuzzle {
  int mapNo = 0;
  int bufferLength = 0;
  int conditionEventNo = 0;
  int conditionFirstState = 0;
  int conditionLastState = 0;
  bool conditionInStates = false;
  int rewardEventNo = 0;
};

inline constexpr SequencePuzzle kSequencePuzzles[] = {
    {1, 6, 14, 0, 0, false, 60},
    {7, 4, 0, 0, 0, false, 162},
    {14, 6, 0, 0, 0, false, 200},
};

/// The switch puzzle named by `puzzleEventNo`, or null.
const SwitchPuzzle* findSwitchPuzzle(int puzzleEventNo);
/// The sequence puzzle of map `mapNo`, or null.
const SequencePuzzle* findSequencePuzzle(int mapNo);

/// The answers of the puzzles, a content table "CsvFile/PuzzleList" with the columns
/// `puzzle,answer`. A switch puzzle is named "switch" + the event of its switch 1
/// ("switch39"), a sequence puzzle "map" + its map ("map7"). An answer is decimal digits of
/// exactly the length its puzzle needs. A line naming no puzzle, naming one twice, or with a
/// bad answer stops the reading there and is reported with its line and field; the puzzles
/// without an answer then stay unsolvable.
class PuzzleAnswers {
 public:
  static constexpr const char* kResourcePath = "CsvFile/PuzzleList";

  /// Reads the table, replacing what was read before.
  void load(const engine::Resources& resources, engine::Diagnostics& diagnostics);

  /// The answer of switch puzzle `puzzleEventNo`, or none.
  std::optional<std::string_view> switchAnswer(int puzzleEventNo) const;
  /// The answer of the sequence puzzle of map `mapNo`, or none.
  std::optional<std::string_view> sequenceAnswer(int mapNo) const;

  struct Entry {
    std::string puzzle;
    std::string answer;
  };
  /// The answers in table order.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::optional<std::string_view> find(std::string_view puzzle) const;

  std::vector<Entry> entries_;
};

}  // namespace game
