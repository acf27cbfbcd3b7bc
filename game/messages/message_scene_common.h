#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "game/content/escape_speak_data.h"
#include "game/messages/typed_lines.h"
#include "game/texts/localized_text.h"

namespace engine {
template <class T>
class FieldBinder;
class Text;
}  // namespace engine

namespace game {

class EventSpriteCommon;

/// The message overlay of "MessageScene" and "MessageStoryScene": types out the dialogue
/// lines of the event whose tap opened it, one character every second frame, waits for a tap
/// between lines, and after the last line hands back to that event. While it is open the game
/// status is 1.
class MessageSceneCommon : public engine::Component {
 public:
  /// The 0-based number of the line now shown.
  int mesIndex = 0;
  /// The current line is completely shown; the overlay waits for a tap.
  bool mesDispFlag = false;
  int nextTime = 0;
  int mesLength = 0;
  std::string dispMessage;
  engine::Ref<engine::Text> mesBox;
  std::vector<EscapeSpeakDataPtr> speak_text_list;
  engine::Ref<engine::GameObject> mesText;
  /// Optional: the small "tap to go on" mark, shown while the line is complete.
  engine::Ref<engine::GameObject> nextCue;
  engine::Ref<engine::GameObject> mesBack1;
  /// Optional: only the story overlay has a second background.
  engine::Ref<engine::GameObject> mesBack2;

  /// The line shown when an event has no dialogue rows, by language.
  static constexpr LocalizedText kNoTextLine{"文章データがありません", "There is no text here."};

  static void describeFields(engine::FieldBinder<MessageSceneCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// A colour from 0–255 components, alpha 1.
  static engine::Color rgb(int red, int green, int blue);

  /// The tap area: begins the next line once the current one is complete, or closes the
  /// overlay after the last.
  void onTouchBack();
  /// Begins line `mesIndex`; false (and nothing changes) after the last.
  bool mesChange();

 protected:
  void start() override;
  void update() override;

 private:
  /// The event object whose tap opened the overlay, or null.
  EventSpriteCommon* tappedEvent() const;
};

}  // namespace game
