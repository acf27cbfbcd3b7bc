#pragma once

#include <string>
#include <vector>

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

/// Orders the lines of a message or hint by their line numbers: for each number from the
/// smallest up, the last row in list order that has it. A gap in the numbers is reported
/// (`where` names the message) and the lines close up around it.
template <class Row>
std::vector<Row> orderLines(const std::vector<Row>& rows, engine::Diagnostics& diagnostics,
                            const std::string& where);

}  // namespace game
