#pragma once

#include "engine/component.h"

namespace engine {

template <class T>
class FieldBinder;
class Button;
class World;

/// The keys the game answers, as the backends report them: `Back` is the Escape key and a
/// phone's back key; `Continue` is Enter and Space.
enum class Key { Back, Continue };

/// Binds keys to the button on its object: a key press clicks it, as a tap would, when the
/// player can see and press it now (its object is active, the button interactable and nothing
/// lies over the middle of its rectangle). Scenes put it on their visible back controls
/// (`back`) and on the areas a tap goes on with (`advance`).
class KeyShortcut : public Component {
 public:
  bool back = false;
  bool advance = false;

  static void describeFields(FieldBinder<KeyShortcut>& fields);
  /// Whether it binds `key`.
  bool answers(Key key) const { return key == Key::Back ? back : advance; }
};

/// The button a press of `key` clicks now: of the buttons with a `KeyShortcut` for it that
/// can be seen and pressed, the one drawn on top; null when there is none.
Button* keyShortcutTarget(World& world, Key key);

}  // namespace engine
