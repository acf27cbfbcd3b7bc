#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/content/escape_hint_data.h"
#include "game/texts/localized_text.h"

namespace engine {
template <class T>
class FieldBinder;
class Text;
}  // namespace engine

namespace game {

/// The hint overlay of "HintScene", opened by the rewarded advertisement's reward: picks the
/// hint that fits the current progress and types it out like the message overlay. Closing it
/// changes nothing in the game's progress. The game status is 1 while it is open.
class HintCommon : public engine::Component {
 public:
  int mesIndex = 0;
  bool mesDispFlag = false;
  int nextTime = 0;
  int mesLength = 0;
  std::string dispMessage;
  engine::Ref<engine::Text> mesBox;
  engine::Ref<engine::GameObject> myCanvas;
  std::vector<EscapeHintDataPtr> hint_text_list;
  engine::Ref<engine::GameObject> mesText;
  /// Optional: the small "tap to go on" mark, shown while the line is complete.
  engine::Ref<engine::GameObject> nextCue;

  /// The line shown when the chosen hint has no rows, by language.
  static constexpr LocalizedText kNoHintLine{"ヒントがありません。", "No hint for now."};

  static void describeFields(engine::FieldBinder<HintCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// Begins the next line once the current one is complete, or closes after the last.
  void onTouchBack();
  /// Begins line `mesIndex`; false (and nothing changes) after the last.
  bool mesChange();

 protected:
  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace game
