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
class MessageSceneCommon : public TypedOverlay {
 public:
  std::vector<EscapeSpeakDataPtr> speak_text_list;
  engine::Ref<engine::GameObject> mesText;
  engine::Ref<engine::GameObject> mesBack1;
  /// Optional: only the story overlay has a second background.
  engine::Ref<engine::GameObject> mesBack2;

  /// The line shown when an event has no dialogue rows, by language.
  static constexpr LocalizedText kNoTextLine{"文章データがありません", "There is no text here."};

  static void describeFields(engine::FieldBinder<MessageSceneCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// A colour from 0–255 components, alpha 1.
  static engine::Color rgb(int red, int green, int blue);

  bool mesChange() override;

 protected:
  void start() override;
  /// A message-or-use event only speaks; any other message event goes on after its message.
  void linesDone() override;

 private:
  /// The event object whose tap opened the overlay, or null.
  EventSpriteCommon* tappedEvent() const;
};

}  // namespace game
