/*
 * Picks the form of a text by the system language that the world's services report, leaving the
 * choice itself to the constexpr overload.
 */
#include "game/texts/localized_text.h"

#include "engine/world.h"

namespace game {

std::string_view localized(engine::World& world, const LocalizedText& text) {
  return localized(world.services().systemLanguage(), text);
}

}  // namespace game
