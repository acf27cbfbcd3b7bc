#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Diagnostics;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// The typing step the message and hint overlays share, on their own fields: one UTF-16 unit
/// of `line` is added to `box` (which may be null) every second frame while `mesDispFlag` is
/// false, so a line of n units is complete 2n + 2 frames after it began. A character outside
/// the basic plane appears whole when its second unit is counted.
void typeStep(const std::string& line, engine::Text* box, int& nextTime, int& mesLength,
              bool& mesDispFlag);

/// Shows the "tap to go on" cue `cue` (which may be gone) exactly while the line is complete.
void showNextCue(engine::GameObject* cue, bool mesDispFlag);

/// The text component of `textObject` with its text emptied, as an overlay takes it when it
/// starts; empty when there is none.
engine::Ref<engine::Text> emptiedTextBox(engine::GameObject* textObject);

/// What the message and hint overlays share: their lines typed out one after another into
/// `mesBox` (by `typeStep`, a frame at a time) with the "tap to go on" cue shown while a line
/// is complete, the tap that begins the next line and closes the overlay after the last, and
/// the game status, 1 from `holdGame()` until the overlay closes.
class TypedOverlay : public engine::Component {
 public:
  /// The 0-based number of the line now shown.
  int mesIndex = 0;
  /// The current line is completely shown; the overlay waits for a tap.
  bool mesDispFlag = false;
  int nextTime = 0;
  int mesLength = 0;
  std::string dispMessage;
  engine::Ref<engine::Text> mesBox;
  /// Optional: the small "tap to go on" mark, shown while the line is complete.
  engine::Ref<engine::GameObject> nextCue;

  /// The tap area: begins the next line once the current one is complete, or closes the
  /// overlay after the last.
  void onTouchBack();
  /// Begins line `mesIndex`; false (and nothing changes) after the last.
  virtual bool mesChange() = 0;

 protected:
  /// Sets the game status to 1 for as long as the overlay is open.
  void holdGame();
  /// Types from the first line on into the text of `textObject`, emptied first.
  void beginLines(engine::GameObject* textObject);
  void update() override;
  /// After the last line: the status is 0 again, and the overlay's object is destroyed next.
  virtual void linesDone() {}
};

/// Orders the lines of a message or hint by their line numbers: for each number from the
/// smallest up, the last row in list order that has it. A gap in the numbers is reported
/// (`where` names the message) and the lines close up around it.
template <class Row>
std::vector<Row> orderLines(const std::vector<Row>& rows, engine::Diagnostics& diagnostics,
                            const std::string& where);

}  // namespace game
