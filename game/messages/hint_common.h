#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/content/escape_hint_data.h"
#include "game/messages/typed_lines.h"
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
class HintCommon : public TypedOverlay {
 public:
  engine::Ref<engine::GameObject> myCanvas;
  std::vector<EscapeHintDataPtr> hint_text_list;
  engine::Ref<engine::GameObject> mesText;

  /// The line shown when the chosen hint has no rows, by language.
  static constexpr LocalizedText kNoHintLine{"ヒントがありません。", "No hint for now."};

  static void describeFields(engine::FieldBinder<HintCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  bool mesChange() override;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace game
