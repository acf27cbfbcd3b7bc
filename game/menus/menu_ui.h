#pragma once

#include <string>
#include <string_view>

#include "engine/colored.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/texts/localized_text.h"

namespace engine {
class World;
}

namespace game {

/// Sets the text of the first `engine::Text` on `object`; nothing when there is none.
void setObjectText(const engine::Ref<engine::GameObject>& object, std::string_view text);
/// Sets the colour of the first `engine::Text` on `object`; nothing when there is none.
void setObjectTextColor(const engine::Ref<engine::GameObject>& object, engine::Color color);
/// Shows or hides `object` as a whole; nothing when it is gone.
void setObjectActive(const engine::Ref<engine::GameObject>& object, bool active);

/// `text` percent-encoded as a URI component: every byte of its UTF-8 form other than the
/// unreserved characters A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case hex digits.
std::string percentEncodeUriComponent(std::string_view text);

}  // namespace game
