/*
 * Holds the table of screen texts in both languages and the two components that copy a text into
 * the `engine::Text` beside them. `UiTextLabel` looks its text up by key, while `LocalizedLabel`
 * carries both forms itself. Both do their work once, in `awake`, from fields named in
 * `describeFields`, so those must be filled before `awake` runs. A fault is reported to the
 * world's diagnostics and leaves the label's text as it was.
 */
#include "game/texts/ui_texts.h"

#include <utility>

#include "engine/component_registry.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

namespace {

// Keys must be unique, since the lookup stops at the first match. Scenes refer to these keys, so
// renaming one here makes each label that uses the old key report a fault.
constexpr UiText kUiTexts[] = {
    {"home", {"ホーム", "HOME"}},
    {"hint", {"ヒント", "HINT"}},
    {"back", {"もどる", "BACK"}},
    {"hintQuestion", {"動画広告を見てヒントを表示しますか？", "Watch a video ad to get a hint?"}},
    {"quitQuestion", {"ゲームを終了しますか？", "Quit the game?"}},
    {"yes", {"はい", "YES"}},
    {"no", {"いいえ", "NO"}},
    {"help",
     {"部屋をタップして、気になるところを調べよう。\n"
      "アイテムは下の欄で選んでから使おう。\n"
      "ヒントは広告を見たあとに表示されます。\n"
      "\n"
      "進み具合は決まった場面で保存されます。",
      "Tap the room to look around.\n"
      "Tap things to use them.\n"
      "The hint button shows a hint after an advertisement.\n"
      "\n"
      "Your progress is saved automatically at fixed points."}},
    // The closing texts of the two endings, above their "THE END" and "TRUE END".
    {"endingNormal",
     {"真夜中の鐘が鳴り、\n"
      "屋敷じゅうの時計が、また動きだした。\n"
      "塔の上で、ピピとカメじいと\n"
      "海からのぼる夜明けを見た。\n"
      "\n"
      "ポポの時計だけが、まだ持ち主を待っている。",
      "Midnight struck,\n"
      "and every clock in the house ticked again.\n"
      "On the tower, with Pipi and Kame-jii,\n"
      "you watched the dawn rise from the sea.\n"
      "\n"
      "Only Popo's clock still waits for him."}},
    {"endingTrue",
     {"真夜中の鐘が鳴り、\n"
      "屋敷じゅうの時計が、また動きだした。\n"
      "バルコニーでヌゥの鈴が鳴ると、\n"
      "ポポが階段をかけ上がってきた。\n"
      "\n"
      "五人で見た夜明けを、時計はもう忘れない。",
      "Midnight struck,\n"
      "and every clock in the house ticked again.\n"
      "Nuu's bell rang on the balcony,\n"
      "and Popo came running up the stairs.\n"
      "\n"
      "The clocks will keep the dawn the five of you saw."}},
};

}  // namespace

std::span<const UiText> uiTexts() {
  return kUiTexts;
}

// Scans the table in order and compares whole keys, case included. The pointer leads into a
// constant with static lifetime, so callers may keep it.
const LocalizedText* findUiText(std::string_view key) {
  for (const UiText& entry : kUiTexts) {
    if (entry.key == key) {
      return &entry.text;
    }
  }
  return nullptr;
}

// The string is the name scene data uses for the field; it has to change together with the scenes.
void UiTextLabel::describeFields(engine::FieldBinder<UiTextLabel>& fields) {
  fields.field("key", &UiTextLabel::key);
}

void UiTextLabel::awake() {
  engine::World& world = this->world();
  const LocalizedText* text = findUiText(key);
  auto* label = gameObject().getComponent<engine::Text>();
  // The key is checked before the Text component, so an object with both faults reports only the
  // key.
  if (text == nullptr) {
    world.diagnostics().report(world.describeObject(gameObject()) + ", UiTextLabel, field key",
                               "'" + key + "' names no text of the screens");
    return;
  }
  if (label == nullptr) {
    world.diagnostics().report(world.describeObject(gameObject()) + ", UiTextLabel",
                               "the object has no Text to write into");
    return;
  }
  // The table holds string views, so the chosen form is copied into a string that the label owns.
  label->text = std::string(localized(world, *text));
}

void LocalizedLabel::describeFields(engine::FieldBinder<LocalizedLabel>& fields) {
  fields.field("ja", &LocalizedLabel::ja).field("en", &LocalizedLabel::en);
}

void LocalizedLabel::awake() {
  engine::World& world = this->world();
  const std::string where = world.describeObject(gameObject()) + ", LocalizedLabel";
  // Pairs each field's name with its value so that the report can say which form is missing. Both
  // are required whatever the system language is: a label with `ja` set and `en` empty is reported
  // on a Japanese system too. The first empty one ends the method.
  for (const auto& [field, text] : {std::pair<const char*, const std::string*>{"ja", &ja},
                                    std::pair<const char*, const std::string*>{"en", &en}}) {
    if (text->empty()) {
      world.diagnostics().report(where + ", field " + field, "the label has no text in it");
      return;
    }
  }
  auto* label = gameObject().getComponent<engine::Text>();
  if (label == nullptr) {
    world.diagnostics().report(where, "the object has no Text to write into");
    return;
  }
  // The temporary LocalizedText only views `ja` and `en`; the copy into `label->text` is made
  // before it goes away.
  label->text = std::string(localized(world, LocalizedText{ja, en}));
}

}  // namespace game
