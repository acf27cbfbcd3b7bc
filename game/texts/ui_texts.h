#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "game/texts/localized_text.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// A text the game's own screens show, named by a key that scenes use.
struct UiText {
  std::string_view key;
  LocalizedText text;
};

/// Every text of the screens that the code owns and scenes name by key (the game screen's
/// buttons, the hint confirmation, the help panel, the endings' closing texts), in both
/// languages.
std::span<const UiText> uiTexts();

/// The text named `key`, or null.
const LocalizedText* findUiText(std::string_view key);

/// Writes the text named `key` into the `engine::Text` on its object, in the system language,
/// when the object is created. A key that names no text, or an object without a text, is a
/// content fault reported with the object and the field.
class UiTextLabel : public engine::Component {
 public:
  std::string key;

  static void describeFields(engine::FieldBinder<UiTextLabel>& fields);

 protected:
  void awake() override;
};

/// Writes its own text into the `engine::Text` on its object, `ja` when the system language is
/// Japanese and `en` otherwise, when the object is created: a label that belongs to one scene
/// (the info screen's buttons, the home screen's) is written in the scene itself,
/// `{"type": "LocalizedLabel", "ja": "...", "en": "..."}`. A missing form, or an object without
/// a text, is a content fault reported with the object and the field.
class LocalizedLabel : public engine::Component {
 public:
  std::string ja;
  std::string en;

  static void describeFields(engine::FieldBinder<LocalizedLabel>& fields);

 protected:
  void awake() override;
};

}  // namespace game
