/*
 * Drives a typed overlay from frame to frame: update advances the typing and then matches the cue
 * to it, and a tap on a complete line asks the derived class for the next one. The flag
 * mesDispFlag links the two, as typing sets it and mesChange clears it. Lines come from
 * orderLines, which sorts them by number.
 */
#include "game/messages/typed_lines.h"

#include <algorithm>
#include <map>

#include "engine/diagnostics.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/utf16.h"
#include "engine/world.h"
#include "game/content/escape_hint_data.h"
#include "game/content/escape_speak_data.h"
#include "game/game_ui/game_ui_common.h"

namespace game {

void typeStep(const std::string& line, engine::Text* box, int& nextTime, int& mesLength,
              bool& mesDispFlag) {
  if (mesDispFlag) {
    return;
  }
  // The counter runs 0, 1, 0, 1, so only every second call goes further. For a line of 3 units
  // they appear on calls 2, 4 and 6, and call 8 marks the line complete. It must start at 0 or 1,
  // since from a higher value it would only count upwards.
  const int was = nextTime++;
  if (was != 1) {
    return;
  }
  nextTime = 0;
  if (static_cast<std::size_t>(mesLength) < engine::utf16Length(line)) {
    ++mesLength;
    if (box != nullptr) {
      // The prefix replaces the whole text, so the first unit also removes the line before.
      box->text.assign(engine::utf16Prefix(line, static_cast<std::size_t>(mesLength)));
    }
  } else {
    // Reset here so that the next line starts from its first unit; the text in the box stays.
    mesLength = 0;
    mesDispFlag = true;
  }
}

void showNextCue(engine::GameObject* cue, bool mesDispFlag) {
  if (cue != nullptr && cue->activeSelf() != mesDispFlag) {
    cue->setActive(mesDispFlag);
  }
}

void TypedOverlay::holdGame() {
  if (GameUICommon* screen = GameUICommon::of(world())) {
    screen->setGameStatus(GameStatus::STAT_GAME_EVENT);
  }
}

void TypedOverlay::beginLines(engine::GameObject* textObject) {
  mesIndex = 0;
  mesDispFlag = false;
  nextTime = 0;
  mesLength = 0;
  // The box must be set before mesChange, which may already colour it for the first line.
  mesBox = emptiedTextBox(textObject);
  mesChange();
}

void TypedOverlay::update() {
  typeStep(dispMessage, mesBox.get(), nextTime, mesLength, mesDispFlag);
  showNextCue(nextCue.get(), mesDispFlag);
}

void TypedOverlay::onTouchBack() {
  // Taps during typing are ignored, not used to finish the line early.
  if (!mesDispFlag || isDestroyed()) {
    return;
  }
  ++mesIndex;
  if (mesChange()) {
    return;
  }
  // The status is released before linesDone, so a status set by that hook is not overwritten here.
  if (GameUICommon* screen = GameUICommon::of(world())) {
    screen->setGameStatus(GameStatus::STAT_GAME_PLAY);
  }
  linesDone();
  world().destroy(gameObject());
}

engine::Ref<engine::Text> emptiedTextBox(engine::GameObject* textObject) {
  engine::Text* box = textObject ? textObject->getComponent<engine::Text>() : nullptr;
  if (box != nullptr) {
    box->text.clear();
  }
  return engine::Ref<engine::Text>(box);
}

template <class Row>
std::vector<Row> orderLines(const std::vector<Row>& rows, engine::Diagnostics& diagnostics,
                            const std::string& where) {
  // The map sorts by number and keeps one row for each. Numbers 3, 1, 3 give two lines, 1 and the
  // later 3; as 3 stands where 2 is expected, a gap is reported.
  std::map<int, Row> byNumber;
  for (const Row& row : rows) {
    if (row) {
      byNumber[row->count_no] = row;  // the last row of a number wins
    }
  }
  std::vector<Row> ordered;
  ordered.reserve(byNumber.size());
  int expected = 1;
  bool gap = false;
  for (const auto& [number, row] : byNumber) {
    gap = gap || number != expected;
    ++expected;
    ordered.push_back(row);
  }
  if (gap) {
    diagnostics.report(where,
                       "the line numbers do not run 1, 2, 3, ... without gaps; the lines "
                       "are shown in the order of their numbers");
  }
  return ordered;
}

// The template's body is in this source file, so each row type used elsewhere needs its own
// instantiation here to link.
template std::vector<EscapeSpeakDataPtr> orderLines(const std::vector<EscapeSpeakDataPtr>&,
                                                    engine::Diagnostics&, const std::string&);
template std::vector<EscapeHintDataPtr> orderLines(const std::vector<EscapeHintDataPtr>&,
                                                   engine::Diagnostics&, const std::string&);

}  // namespace game
